/*
 * Checks the tutorial: the first map's steps, the short chain of later maps, the one-off hints and
 * the chicken chain. A step fills a callback slot in GameSet, and the game event that calls the
 * slot moves the tutorial on. The tests call the slots themselves, so the avatar need not walk
 * there. They then compare the running step, arrow target, tip, filled slots and the ten done
 * flags that are also kept in the save. Saved state is prepared inside StartGame's callback,
 * because the check that picks the step runs about three seconds after the start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameTerms.h"
#include "core/SceneWorld.h"
#include "farms/FarmForChicken.h"
#include "farms/FarmItem.h"
#include "farms/FarmWorld.h"
#include "floor/CoinPiles.h"
#include "floor/Desk.h"
#include "floor/GiveCoin.h"
#include "floor/Machine.h"
#include "floor/StationsMap.h"
#include "floor/Unlock.h"
#include "meta/BoostPickups.h"
#include "meta/TeachManager.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Text.h"

namespace {

using K = AllGoodsKind;
using nlohmann::json;
using namespace farmtest;
using Slot = GameSet::Action GameSet::*;

// Pairs a slot's name with a pointer to member, so a loop can read, call or assign the callbacks
// of a GameSet by name.
struct NamedSlot {
  const char* name;
  Slot slot;
};
// The order matters: Armed() returns names in this order and the tests compare whole lists, such
// as Teach_3_Call before Teach_9_2_Call. A slot added to GameSet needs a row here, or no test
// notices when it stays armed.
const NamedSlot kSlots[] = {
    {"Teach_1_Call", &GameSet::Teach_1_Call},
    {"Teach_2_Call", &GameSet::Teach_2_Call},
    {"Teach_3_Call", &GameSet::Teach_3_Call},
    {"Teach_5_Call", &GameSet::Teach_5_Call},
    {"Teach_6_Call", &GameSet::Teach_6_Call},
    {"Teach_6_2_Call", &GameSet::Teach_6_2_Call},
    {"Teach_7_Call", &GameSet::Teach_7_Call},
    {"Teach_8_Call", &GameSet::Teach_8_Call},
    {"Teach_8_2_Call", &GameSet::Teach_8_2_Call},
    {"Teach_9_Call", &GameSet::Teach_9_Call},
    {"Teach_9_2_Call", &GameSet::Teach_9_2_Call},
    {"Teach_10_Call", &GameSet::Teach_10_Call},
    {"Teach_UpFarm", &GameSet::Teach_UpFarm},
    {"Teach_TakeOrange", &GameSet::Teach_TakeOrange},
    {"Teach_PutOnOrange", &GameSet::Teach_PutOnOrange},
    {"Teach_CheckenReady", &GameSet::Teach_CheckenReady},
    {"Teach_TakeChicken", &GameSet::Teach_TakeChicken},
    {"Teach_PutOnChicken", &GameSet::Teach_PutOnChicken},
    {"Teach_UnlockWorker", &GameSet::Teach_UnlockWorker},
    {"Teach_UnlockWaiter", &GameSet::Teach_UnlockWaiter},
    {"Teach_UpgradePlayer", &GameSet::Teach_UpgradePlayer},
    {"Teach_TakeFreeCoin", &GameSet::Teach_TakeFreeCoin},
};

class TeachManagerTest : public FarmWorld {
 protected:
  TeachManager& teach() { return *game().teachManager; }
  // running() is null when no step runs; the empty string stands for that and keeps comparisons
  // simple.
  std::string Running() { return teach().running() ? teach().running() : ""; }
  // Names of the armed slots, in declaration order.
  std::vector<std::string> Armed() {
    std::vector<std::string> out;
    for (const auto& s : kSlots)
      if (game().*(s.slot)) out.push_back(s.name);
    return out;
  }
  // An empty slot is passed over silently, so firing an unarmed name acts like a game event that
  // nobody waits for.
  void Fire(const std::string& name) {
    for (const auto& s : kSlots)
      if (name == s.name && game().*(s.slot)) (game().*(s.slot))();
  }
  // Steps count from 1 and the list from 0, so step n sits at index n - 1.
  std::vector<bool> Flags() {
    std::vector<bool> f;
    for (int n = 1; n <= 10; ++n) f.push_back(user().teachData.Done(n));
    return f;
  }
  // FlagsUpTo(4) gives four true and six false values; 0 gives all false. The index is not
  // checked, so last must not exceed 10.
  static std::vector<bool> FlagsUpTo(int last) {
    std::vector<bool> f(10, false);
    for (int n = 1; n <= last; ++n) f[static_cast<size_t>(n - 1)] = true;
    return f;
  }
  // Writes all ten flags, so those above last are cleared as well and nothing from an earlier
  // state stays done.
  void SetFlags(int last) {
    for (int n = 1; n <= 10; ++n) *user().teachData.Step(n) = n <= last;
  }
  // The label is read only while its root is active, so a hidden tip counts as none whatever text
  // the label still holds.
  std::string Tip() {
    pm::Node* root = teach().TeachRootUI.get();
    return root && root->activeSelf() ? teach().TeachTipsLab->text : "";
  }
  static std::string Term(const char* term) { return pm::Services::Get().localization->Get(term); }
  pm::Node* Target() { return teach().PlayerTargetPos.get(); }
  // The starting coin pile, lying at the map's anchor.
  pm::Node* Pile() {
    for (GiveCoin* pile : CoinPiles::Of(*map().node()).piles())
      if (pm::Vec::Distance(pile->node()->position(), map().giveCoin->position()) < 0.1f) return pile->node();
    return nullptr;
  }
  // The first map from a save holding `flags` steps done, past the tutorial check.
  void StartFirstMap(int flags, const std::function<void()>& more = nullptr) {
    // The extra setup runs last, so it can override the flags and the zero coins set here.
    StartGame([&] {
      SetFlags(flags);
      user().Coin = 0;
      if (more) more();
    });
    // Just past the start of the tutorial: at 3.0 seconds no step runs yet, at 3.3 the first one
    // does.
    Run(3.3);
  }
  // Searches the serialized parameters of all events for a substring, whatever the event's name; a
  // longer value that contains the text matches too.
  bool Logged(const std::string& value) {
    for (auto& e : static_cast<pm::MemoryAnalyticsSink&>(*pm::Services::Get().analytics).events)
      if (e.params.dump().find(value) != std::string::npos) return true;
    return false;
  }
  // The next map's price is out of reach and the avatar carries `stack` at
  // its carry limit.
  void Carry(std::vector<K> stack) {
    // The nodes are destroyed before the list is cleared, as the handles are the way to reach
    // them. Whether the new stack counts as full depends on takeMax, which the caller sets.
    for (auto& g : player().takingGoods)
      if (g) pm::Destroy(g->node());
    player().takingGoods.clear();
    for (K k : stack) player().takingGoods.push_back(pm::Handle<Goods>::From(MakeGoods(k)));
  }
};

// ---------------------------------------------------------------- the first map's steps

TEST_F(TeachManagerTest, EachStepArmsOnlyItsOwnSlotAndOnlyThatSlotMovesItOn) {
  StartFirstMap(0);
  Machine& cooker = *map().machines[0];
  // One row is one stretch of waiting, so a step with two stages has two rows: Teach_6 first waits
  // for Teach_6_Call and then, with no target or tip, for Teach_6_2_Call. Only the second stage
  // sets its flag. Each row starts from the state the row before it left behind, so the order
  // cannot be changed.
  struct Case {
    const char* running;
    pm::Node* target;
    const char* tip;  // null: none shown
    std::vector<std::string> armed;
    const char* fire;  // null: the step ends by itself
    double wait;
    int flagsAfter;
  };
  // Tip terms and steps are not numbered alike: Teach_5 shows teach_4_EN and Teach_10 shows
  // teach_9. Teach_4 arms no slot and ends by itself within 4.7 seconds. The targets are looked up
  // here once, while the starting pile still lies on the map.
  const Case cases[] = {
      {"Teach_1", Pile(), GameTerms::teach_1, {"Teach_1_Call"}, "Teach_1_Call", 0, 1},
      {"Teach_2", map().machinesUnlock[0]->node(), GameTerms::teach_2, {"Teach_2_Call"}, "Teach_2_Call", 0, 2},
      {"Teach_3", map().desks[0]->node(), GameTerms::teach_3, {"Teach_3_Call"}, "Teach_3_Call", 0, 3},
      {"Teach_4", map().farms[0]->allGoods[1]->node(), nullptr, {}, nullptr, 4.7, 4},
      {"Teach_5", map().farms[0]->allGoods[1]->node(), GameTerms::teach_4_EN, {"Teach_5_Call"}, "Teach_5_Call", 1.1, 5},
      {"Teach_6", cooker.inCollider->node(), GameTerms::teach_5_EN, {"Teach_6_Call"}, "Teach_6_Call", 0, 5},
      {"Teach_6", nullptr, nullptr, {"Teach_6_2_Call"}, "Teach_6_2_Call", 0, 6},
      {"Teach_7", cooker.outCollider->node(), GameTerms::teach_6_EN, {"Teach_7_Call"}, "Teach_7_Call", 0, 7},
      {"Teach_8", map().desks[0]->node(), GameTerms::teach_7_EN, {"Teach_8_Call"}, "Teach_8_Call", 0, 7},
      {"Teach_8", nullptr, nullptr, {"Teach_8_2_Call"}, "Teach_8_2_Call", 0, 8},
      {"Teach_9", map().desks[0]->node(), GameTerms::teach_8, {"Teach_9_Call"}, "Teach_9_Call", 0, 9},
      {"Teach_9b",
       map().desks[1]->node(),
       GameTerms::teach_13,
       {"Teach_3_Call", "Teach_9_2_Call"},
       "Teach_9_2_Call",
       0,
       9},
      {"Teach_10",
       cooker.payCollider->node(),
       GameTerms::teach_9,
       {"Teach_3_Call", "Teach_10_Call"},
       "Teach_10_Call",
       0,
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.running) + " armed " + (c.armed.empty() ? "-" : c.armed.back()));
    EXPECT_EQ(Running(), c.running);
    EXPECT_EQ(Target(), c.target);
    EXPECT_EQ(Tip(), c.tip ? Term(c.tip) : "");
    EXPECT_EQ(Armed(), c.armed);
    // The slots not armed are empty: the events they stand for change nothing.
    std::vector<bool> before = Flags();
    // Leaves out each armed slot, not just the one fired next: in the Teach_9b row Teach_3_Call is
    // armed too, and calling it is not a call without effect.
    for (const auto& s : kSlots)
      if (std::find(c.armed.begin(), c.armed.end(), s.name) == c.armed.end()) Fire(s.name);
    EXPECT_EQ(Running(), c.running);
    EXPECT_EQ(Flags(), before);
    if (c.fire) Fire(c.fire);
    // This slot swaps the tip at once but keeps the step running; the row's 1.1 seconds then carry
    // the tutorial on to step 6.
    if (c.fire && std::string(c.fire) == "Teach_5_Call") {
      EXPECT_EQ(Tip(), Term(GameTerms::teach_11_EN)) << "a well done first";
      EXPECT_EQ(Running(), "Teach_5");
    }
    Run(c.wait);
    EXPECT_EQ(Flags(), FlagsUpTo(c.flagsAfter));
    EXPECT_EQ(store().raw()["GameData"]["teachData"]["Teach_" + std::to_string(std::max(1, c.flagsAfter))], true)
        << "saved at once";
  }
  EXPECT_EQ(Running(), "");
  EXPECT_EQ(Target(), nullptr);
  EXPECT_EQ(Armed(), std::vector<std::string>{"Teach_3_Call"}) << "the next desk still hides the guidance";
}

TEST_F(TeachManagerTest, AFreshSaveStartsStepOneWithTheMarkersDown) {
  // Sets the coins alone, so the flags keep the values of a new save instead of ones written by
  // SetFlags.
  StartGame([this] { user().Coin = 0; });
  Run(3.0);
  EXPECT_EQ(Running(), "") << "not before the camera introduction";
  Run(0.3);
  EXPECT_EQ(Running(), "Teach_1");
  ASSERT_NE(Pile(), nullptr);
  EXPECT_EQ(Target(), Pile()) << "the pile lying at the map's anchor";
  EXPECT_TRUE(user().teachData.Teach_1) << "set when the step starts";
  // Hidden markers are lowered rather than switched off; a local height below -5 counts as down in
  // these tests.
  for (pm::Node* marker : {map().allUI.get(), map().machines[0]->allUI.get(), map().farms[0]->allUI.get()})
    EXPECT_LT(marker->localPosition().y, -5) << marker->Path();
}

TEST_F(TeachManagerTest, ARestartResumesAtTheRightStepWithTheFlagsKept) {
  struct Case {
    const char* name;
    int flags;
    const char* running;
    std::vector<bool> after;
  };
  // Flag 1 is set when step 1 starts, so a save with that flag alone resumes at step 2. A stop in
  // the middle goes back to step 5: with 7 steps done, flags 5 to 7 are cleared and Teach_5 runs
  // again. With 9 done the tutorial goes straight to Teach_10, without the Teach_9b stage.
  const Case cases[] = {
      {"fresh", 0, "Teach_1", FlagsUpTo(1)},
      {"after step 1 started", 1, "Teach_2", FlagsUpTo(1)},
      {"after the camera tour", 4, "Teach_5", FlagsUpTo(4)},
      {"after step 5", 5, "Teach_5", FlagsUpTo(4)},
      {"after step 7", 7, "Teach_5", FlagsUpTo(4)},
      {"in the teach_13 phase", 9, "Teach_10", FlagsUpTo(9)},
      {"all done", 10, "", FlagsUpTo(10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new game. The fixture has already been set up once for the test, so it is
    // torn down before it is set up again.
    TearDown();
    SetUp();
    StartFirstMap(c.flags);
    EXPECT_EQ(Running(), c.running);
    EXPECT_EQ(Flags(), c.after);
    if (c.flags == 10) EXPECT_TRUE(Armed().empty());
    // Gives the next save time to happen before the raw data is read.
    Run(1.1);
    for (int n = 1; n <= 10; ++n)
      EXPECT_EQ(store().raw()["GameData"]["teachData"]["Teach_" + std::to_string(n)],
                c.after[static_cast<size_t>(n - 1)])
          << "the next save keeps the cleared flags, step " << n;
  }
}

TEST_F(TeachManagerTest, WhatThePlayerDidBeforeTheTutorialLookedCountsForItsFirstSteps) {
  // A player (or the bot) may walk during the camera introduction.
  struct Case {
    const char* name;
    bool pile, cooker, desk;
    const char* running;
    int flags;
  };
  // The first two rows end with one flag for different reasons: a running step 1 sets its flag at
  // the start, and a step 1 already fulfilled counts as done. Two fulfilled actions give two flags
  // and step 3.
  const Case cases[] = {
      {"nothing yet", false, false, false, "Teach_1", 1},
      {"the starting coins taken", true, false, false, "Teach_2", 1},
      {"the cooker bought too", true, true, false, "Teach_3", 2},
      {"and the first desk", true, true, true, "Teach_4", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Leaves the save as an early walk would: the pile marked as taken, and a payment equal to the
    // full price for the cooker or the desk.
    StartFirstMap(0, [&] {
      MapLevelData& L = user().allMapLevelData[0];
      const UnlockData& price = game().matter->allMap[0].unlockData;
      L.takedMoney = c.pile;
      if (c.cooker) L.unlockData.allMachineUnlockPay[0] = price.allMachineUnlockPay[0];
      if (c.desk) L.unlockData.allDeskUnlockPay[0] = price.allDeskUnlockPay[0];
    });
    EXPECT_EQ(Running(), c.running);
    EXPECT_EQ(Flags(), FlagsUpTo(c.flags));
  }
}

TEST_F(TeachManagerTest, TheSceneStartCheckClearsEverySlotButNotThePurchaseCallback) {
  int paid = 0, stale = 0;
  StartGame([&] { SetFlags(10); });
  // Filled after the start but before the tutorial's check, so the check finds old callbacks in
  // every slot. They only count, which would reveal a slot being called instead of emptied.
  for (const auto& s : kSlots) game().*(s.slot) = [&] { ++stale; };
  // This callback belongs to a purchase and not to a teaching step, so it has to survive the
  // clearing and still work when called.
  game().payCall["com.quillbrook.panmire.global.noad"] = [&] { ++paid; };
  Run(3.3);
  EXPECT_TRUE(Armed().empty());
  ASSERT_EQ(game().payCall.size(), 1u);
  game().payCall.begin()->second();
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(stale, 0);
}

TEST_F(TeachManagerTest, TheArrowShowsOnlyFromSevenUnitsAndTurnsToTheTarget) {
  StartFirstMap(10);
  pm::Node* spot = engine->activeScene().CreateNode("Spot");
  pm::Vector3 at = player().node()->position();
  struct Case {
    float distance;
    bool arrow;
  };
  // 6.9 and 7.1 enclose the limit of 7 units from both sides.
  for (Case c : {Case{3, false}, Case{6.9f, false}, Case{7.1f, true}, Case{12, true}}) {
    SCOPED_TRACE(c.distance);
    // Moved along x only, so an arrow turned to the target has the forward direction (1, 0, 0).
    spot->SetPosition(at + pm::Vector3(c.distance, 0, 0));
    teach().SetArrowTarget(spot);
    Run(0.05);
    // The marker over the target shows at every distance tried here; only the arrow at the avatar
    // depends on how far away the target is.
    EXPECT_TRUE(teach().objArrow->activeSelf());
    EXPECT_NEAR(pm::Vec::Distance(teach().objArrow->position(), spot->position()), 0, 1e-3);
    EXPECT_EQ(teach().playerArrow->activeSelf(), c.arrow);
    if (c.arrow) {
      pm::Vector3 fwd = teach().playerArrow->rotation() * pm::Vector3(0, 0, 1);
      EXPECT_NEAR(fwd.x, 1, 1e-3) << "pointing at the target";
      EXPECT_NEAR(pm::Vec::Distance(teach().playerArrow->position(), player().node()->position()), 0, 1e-3);
    }
  }
  teach().HideAll();
  Run(0.05);
  EXPECT_FALSE(teach().objArrow->activeSelf());
  EXPECT_FALSE(teach().playerArrow->activeSelf());
}

TEST_F(TeachManagerTest, ATipScalesInOverAFifthOfASecond) {
  StartFirstMap(10);
  teach().ShowTips("hello");
  pm::Node* box = teach().TeachTipsUI.get();
  EXPECT_EQ(box->localScale().x, 0);
  // Halfway through the fifth of a second. The wide bounds leave the shape of the easing open; the
  // next 0.15 seconds make 0.25 in all, past its end.
  Run(0.1);
  EXPECT_GT(box->localScale().x, 0.1f);
  EXPECT_LT(box->localScale().x, 0.9f);
  Run(0.15);
  EXPECT_FLOAT_EQ(box->localScale().x, 1);
  EXPECT_EQ(Tip(), "hello");
}

// ---------------------------------------------------------------- later maps

TEST_F(TeachManagerTest, LaterMapsSetEveryFlagAndRunTheFirstUnfinishedOfTheShortChain) {
  struct Case {
    int level;
    bool coins, machine1, desk0, machine2;
    const char* running;
    int shown;  // 1 ShowSome, 0 HideSome, -1 neither
  };
  // With no step left, the second machine decides about the pads: without it they stay down (0),
  // with it they come up (1). A paid second machine does not replace the first desk, as the third
  // row shows. On map index 3 the markers stay up even while a step runs (-1).
  const Case cases[] = {
      {1, false, false, false, false, "OnlyTakeCoin", 0},
      {1, true, false, false, false, "OnlyUnlockMachine1", 0},
      {1, true, true, false, true, "OnlyUnlockDesk1", 0},
      {1, true, true, true, false, "", 0},
      {1, true, true, true, true, "", 1},
      {3, true, false, false, false, "OnlyUnlockMachine1", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.running) + " on map " + std::to_string(c.level));
    TearDown();
    SetUp();
    StartGame([&] {
      user().NowLevel = c.level;
      // Map, prices and level entry all use the same index and have to be in place before the
      // tutorial's check looks at them.
      UseMap(c.level, StationsMap(c.level));
      PriceStationsMap(*game().matter, c.level);
      MapLevelData& L = user().allMapLevelData[static_cast<size_t>(c.level)];
      L.takedMoney = c.coins;
      L.unlockData.allMachineUnlockPay[0] = c.machine1 ? 10 : 0;
      L.unlockData.allMachineUnlockPay[1] = c.machine2 ? 30 : 0;
      L.unlockData.allDeskUnlockPay[0] =
          c.desk0 ? game().matter->allMap[static_cast<size_t>(c.level)].unlockData.allDeskUnlockPay[0] : 0;
    });
    Run(3.3);
    EXPECT_EQ(Flags(), FlagsUpTo(10));
    EXPECT_EQ(store().raw()["GameData"]["teachData"]["Teach_10"], true) << "saved at once";
    EXPECT_EQ(Running(), c.running);
    float y = map().allUI->localPosition().y;
    if (c.shown == 0) EXPECT_LT(y, -5);
    // Covers 1 and -1 alike: a height above -5 only tells that the markers are not down.
    if (c.shown != 0) EXPECT_GT(y, -5);
  }
}

TEST_F(TeachManagerTest, TheShortChainGoesOnToWhatIsStillLockedThenBringsThePadsBack) {
  StartGame([&] {
    user().NowLevel = 1;
    UseMap(1, StationsMap(1));
    PriceStationsMap(*game().matter, 1);
  });
  Run(3.3);
  ASSERT_EQ(Running(), "OnlyTakeCoin");
  // The short chain shares the first map's slots: Teach_1_Call for the coins, Teach_2_Call for the
  // machine and Teach_3_Call for the desk.
  Fire("Teach_1_Call");
  EXPECT_EQ(Running(), "OnlyUnlockMachine1");
  EXPECT_EQ(Target(), map().machinesUnlock[0]->node());
  Fire("Teach_2_Call");
  EXPECT_EQ(Running(), "OnlyUnlockDesk1");
  EXPECT_LT(map().allUI->localPosition().y, -5);
  Fire("Teach_3_Call");
  EXPECT_EQ(Target(), nullptr);
  EXPECT_GT(map().allUI->localPosition().y, -5);
  EXPECT_EQ(Armed(), std::vector<std::string>{"Teach_3_Call"}) << "later desks bring the pads back too";
}

// ---------------------------------------------------------------- one-off hints

TEST_F(TeachManagerTest, HintsFireOnceAndOnlyWhenAffordable) {
  struct Case {
    const char* name;
    int level;
    std::function<void(UserData&, MapLevelData&)> state;
    int coins;
    const char* hint;  // "" none
  };
  // Returns a function instead of opening the desks now, because the level entry it writes to is
  // chosen later, in the loop.
  auto open = [](std::initializer_list<int> desks) {
    return [desks](MapLevelData& L) {
      for (int d : desks) L.desk[static_cast<size_t>(d)] = true;
    };
  };
  // Captures by value, since the parameters are gone by the time the loop applies the state.
  auto firstMap = [open](int farm, int machine, bool desk2) {
    return [=](UserData& u, MapLevelData& L) {
      open({0, 1})(L);
      if (desk2) L.desk[2] = true;
      L.farm1.level = farm;
      L.machine1.level = machine;
      u.teachData.Teach_10 = true;
    };
  };
  // Hints on the second map follow an order: third desk, second machine, worker, waiter, avatar.
  // Each row therefore marks what comes before its hint as done. The worker hint also waits for
  // the chicken chain, so the same state with chicken set to false gives none.
  auto secondMap = [open](bool desk2, bool machine2, bool chicken, bool worker, bool waiter, int player) {
    return [=](UserData& u, MapLevelData& L) {
      open({0, 1})(L);
      L.desk[2] = desk2;
      L.machine2.isUnlock = machine2;
      L.worker.isUnlock = worker;
      L.waiter.isUnlock = waiter;
      u.isDoneTeachChicken = chicken;
      u.PlayerData.level = player;
    };
  };
  // Pairs of rows enclose a price: 30 coins bring the farm hint and 29 do not, and the same holds
  // for 20 and 19 at the third desk and 10 and 9 at the second machine.
  const Case cases[] = {
      {"farm upgrade", 0, firstMap(0, 1, false), 30, "OnlyUndateFarm1"},
      {"farm upgrade, 29 coins", 0, firstMap(0, 1, false), 29, ""},
      {"farm upgrade, cooker not upgraded", 0, firstMap(0, 0, false), 30, ""},
      {"third desk", 0, firstMap(1, 1, false), 20, "OnlyUnlockDesk3"},
      {"third desk, 19 coins", 0, firstMap(1, 1, false), 19, ""},
      {"tutorial unfinished", 0,
       [firstMap](UserData& u, MapLevelData& L) {
         firstMap(0, 1, false)(u, L);
         u.teachData.Teach_10 = false;
       },
       30, ""},
      {"second map third desk", 1, secondMap(false, false, false, false, false, 0), 20, "OnlyUnlockDesk3"},
      {"second machine", 1, secondMap(true, false, false, false, false, 0), 10, "OnlyUnlockMachine2"},
      {"second machine, 9 coins", 1, secondMap(true, false, false, false, false, 0), 9, ""},
      {"worker before the chickens", 1, secondMap(true, true, false, false, false, 0), 20, ""},
      {"worker", 1, secondMap(true, true, true, false, false, 0), 20, "UnlockWorker"},
      {"waiter", 1, secondMap(true, true, true, true, false, 0), 20, "UnlockWaiter"},
      {"avatar upgrade", 1, secondMap(true, true, true, true, true, 0), 20, "UpgradePlayer"},
      {"avatar upgrade, 19 coins", 1, secondMap(true, true, true, true, true, 0), 19, ""},
  };
  StartFirstMap(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh map instance: every hint may be offered once.
    for (bool* f : {&map().canShowTeach1, &map().canShowTeach2, &map().canShowTeach3, &map().canShowTeach4,
                    &map().canShowTeach5, &map().canShowTeach6, &map().canShowTeach7, &map().canShowTeach8})
      *f = true;
    // Slots, tip and arrow of the case before must go first, or they would be taken for the result
    // of this one.
    game().CleanAllTeachCall();
    teach().HideAll();
    user().NowLevel = c.level;
    MapLevelData& L = user().allMapLevelData[static_cast<size_t>(c.level)];
    // L is a reference into the user data, so this resets the saved entry itself and no desk
    // opened by an earlier case stays open.
    L = MapLevelData::NewEntry();
    // New teach data leaves Teach_10 unset. The first map's hints need that flag, so firstMap sets
    // it; the second map's hints come without it.
    user().teachData = TeachData();
    user().isDoneTeachChicken = false;
    user().PlayerData.level = 0;
    c.state(user(), L);
    user().Coin = c.coins;
    teach().BuyableTeach(map());
    if (!*c.hint) {
      EXPECT_EQ(Tip(), "");
      continue;
    }
    EXPECT_EQ(Running(), c.hint);
    EXPECT_FALSE(Tip().empty());
    // Takes the first hint away, so that only the map's own once-flags can stop the second call
    // from showing it again.
    teach().HideAll();
    teach().BuyableTeach(map());
    EXPECT_EQ(Tip(), "") << "once per map";
  }
  // The scene was built for the first map, so the level index goes back before the fixture ends.
  user().NowLevel = 0;
}

TEST_F(TeachManagerTest, TheThrowHintWantsAFullStackNoOpenStationTakesAndComesOnceUntilTheStackWasBelow) {
  StartFirstMap(10, [this] {
    user().allMapLevelData[0].unlockData.allMachineUnlockPay[0] =
        game().matter->allMap[0].unlockData.allMachineUnlockPay[0];
  });
  Run(0.2);
  Machine& cooker = *map().machines[0];
  ASSERT_TRUE(user().allMapLevelData[0].machine1.isUnlock);
  // With a limit of 2 a pair of goods is a full stack, and a single orange leaves room.
  player().config.takeMax = 2;
  cooker.timer = 1e6f;  // it cooks nothing while the test looks
  struct Case {
    const char* name;
    std::vector<K> stack;
    bool cookerFull, cookerOpen;
    bool hint;
  };
  // The hint comes when the stack is full and not one item on it can be put to use. Wheat needs an
  // open cooker with room, and a dumpling can go to the guests, so wheat plus a dumpling gives no
  // hint even with the cooker full.
  const Case cases[] = {
      {"wheat, the cooker has room", {K::wheat, K::wheat}, false, true, false},
      {"wheat, the cooker is full", {K::wheat, K::wheat}, true, true, true},
      {"oranges the cooker cannot use", {K::Orange, K::Orange}, false, true, true},
      {"a dumpling for the guests", {K::wheat, K::bigDumpling}, true, true, false},
      {"wheat, the cooker still locked", {K::wheat, K::wheat}, false, false, true},
      {"room left", {K::Orange}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    teach().HideAll();
    // Armed again for each case, so that a hint shown earlier does not silence this one.
    map().canTeachThrow = true;
    user().allMapLevelData[0].machine1.isUnlock = c.cookerOpen;
    for (auto& g : cooker.rawGoods)
      if (g) pm::Destroy(g->node());
    cooker.rawGoods.clear();
    // Fills until the cooker itself refuses more, so the test does not depend on its capacity.
    if (c.cookerFull)
      while (cooker.canGiveGood()) cooker.rawGoods.push_back(pm::Handle<Goods>::From(MakeGoods(K::wheat)));
    Carry(c.stack);
    teach().CheckThrow(map());
    EXPECT_EQ(Tip(), c.hint ? Term(GameTerms::teach_10) : "");
    EXPECT_EQ(Target(), c.hint ? map().ThrowAllUI->parent() : nullptr) << "the bin's volume";
  }
  user().allMapLevelData[0].machine1.isUnlock = true;
  // Once until the stack has been below the limit again.
  teach().HideAll();
  map().canTeachThrow = true;
  Carry({K::Orange, K::Orange});
  teach().CheckThrow(map());
  ASSERT_EQ(Running(), "ThrowGoods");
  Run(3.1);
  EXPECT_EQ(Target(), nullptr) << "gone after three seconds";
  // The stack is still full, so this check stays quiet. The next one sees a single orange and arms
  // the hint again, and the full stack after that brings it back.
  teach().CheckThrow(map());
  EXPECT_EQ(Target(), nullptr);
  Carry({K::Orange});
  teach().CheckThrow(map());
  Carry({K::Orange, K::Orange});
  teach().CheckThrow(map());
  EXPECT_EQ(Target(), map().ThrowAllUI->parent());
}

TEST_F(TeachManagerTest, TheNextMapHintShowsOnceAffordableExceptOnTheLastMap) {
  StartFirstMap(10);
  struct Case {
    int level;
    bool hint;
  };
  // Index 4 is the last map; index 3 shows that the one before it still gets the hint.
  for (Case c : {Case{0, true}, Case{3, true}, Case{4, false}}) {
    SCOPED_TRACE(c.level);
    teach().HideAll();
    map().state = false;
    user().NowLevel = c.level;
    // Left() is what remains to be paid, so this amount is just enough and one coin less is not.
    user().Coin = map().nextLevelPad.Left();
    teach().CheckThrow(map());
    EXPECT_EQ(map().state, c.hint);
    EXPECT_EQ(Target(), c.hint ? map().TipNodeNextLevel->parent() : nullptr) << "the next-map pad";
    if (c.hint) EXPECT_EQ(Tip(), Term(GameTerms::teach_12));
    // Short of the price again: the hint goes.
    user().Coin = map().nextLevelPad.Left() - 1;
    teach().CheckThrow(map());
    EXPECT_FALSE(map().state);
    EXPECT_EQ(Target(), nullptr);
  }
  user().NowLevel = 0;
  EXPECT_TRUE(Logged("Get_70_Coins"));
}

// ---------------------------------------------------------------- the chicken chain

class ChickenChainTest : public TeachManagerTest {
 protected:
  void StartSecondMap(bool withFryer) {
    json m = FarmMap({CropFarm(3, "Orange_Farm"), ChickenFarm(2, 4, false, 1)});
    if (withFryer) {
      // These names have to match the machine nodes added below, in the order of their indexes.
      m["components"][0]["machines"] = {"M0", "M1"};
      m["children"].push_back(
          MachineNode("M0", 0, 20, {{"rawKind", "Orange"}, {"outKind", "Juice"}, {"machineKind", "Juice_Machine"}}));
      m["children"].push_back(
          MachineNode("M1", 1, 30, {{"rawKind", "chicken"}, {"outKind", "KFC"}, {"machineKind", "KFC_Machine"}}));
    }
    // The map's own index, the one given to UseMap, NowLevel and the level entry must all be 1.
    m["components"][0]["mapIndex"] = 1;
    StartGame([&] {
      UseMap(1, m);
      user().NowLevel = 1;
      user().allMapLevelData[1].takedMoney = true;
      user().allMapLevelData[1].desk[0] = true;
      user().allMapLevelData[1].unlockData.allDeskUnlockPay[0] = 100;
    });
    Run(3.3);
  }
  // A cast to a reference throws if farm 1 is of another kind, so a wrong map fails here and not
  // through a bad pointer later.
  FarmForChicken& pen() { return dynamic_cast<FarmForChicken&>(*map().farms[1]); }
};

TEST_F(ChickenChainTest, TheSecondMachineHintLeadsThroughOrangesAndChickensToTheFryer) {
  StartSecondMap(true);
  // Starts the hint directly, with no need for coins or for the hints that normally come before
  // it.
  teach().OnlyUnlockMachine2();
  Fire("Teach_2_Call");
  EXPECT_EQ(Target(), nullptr);
  // The chain begins about two seconds after the purchase: nothing is armed at 1.9 seconds, and
  // the first slot is by 2.1.
  Run(1.9);
  EXPECT_TRUE(Armed().empty());
  Run(0.2);
  EXPECT_EQ(Target(), map().farms[0]->allGoods[0]->node());
  EXPECT_EQ(Tip(), Term(GameTerms::teach_14));
  EXPECT_EQ(Armed(), std::vector<std::string>{"Teach_TakeOrange"});
  Fire("Teach_TakeOrange");
  EXPECT_EQ(Target(), pen().rawNode.get());
  EXPECT_EQ(Tip(), Term(GameTerms::teach_14)) << "the tip stays";
  EXPECT_EQ(Armed(), std::vector<std::string>{"Teach_PutOnOrange"});
  Fire("Teach_PutOnOrange");
  EXPECT_EQ(Armed(), std::vector<std::string>{"Teach_CheckenReady"});
  // No chicken ready when the chain looks: it points at the pen and waits.
  for (auto& c : pen().allGoods) c->isReady = false;
  Fire("Teach_CheckenReady");
  Run(1.1);
  EXPECT_EQ(Target(), pen().node());
  EXPECT_EQ(Tip(), Term(GameTerms::teach_15));
  EXPECT_EQ(Armed(), std::vector<std::string>{"Teach_TakeChicken"});
  FarmItem& chicken = *pen().allGoods[0];
  ASSERT_TRUE(chicken.node()->activeInHierarchy());
  chicken.isReady = true;
  // No slot is fired here. The chain keeps looking by itself and moves the target from the pen to
  // the chicken once that is ready.
  Run(0.6);
  EXPECT_EQ(Target(), chicken.node()) << "a chicken that can be taken";
  Fire("Teach_TakeChicken");
  EXPECT_EQ(Target(), map().machines[1]->inCollider->node());
  EXPECT_EQ(Tip(), Term(GameTerms::teach_16));
  // Taking a chicken is not enough; the chain counts as done, and is saved, only when the chicken
  // is put into the machine.
  EXPECT_FALSE(user().isDoneTeachChicken);
  Fire("Teach_PutOnChicken");
  EXPECT_TRUE(user().isDoneTeachChicken);
  EXPECT_EQ(store().raw()["GameData"]["isDoneTeachChicken"], true);
  EXPECT_TRUE(Armed().empty());
  // Nothing has taken the ready chicken in this test, so a watch still running would set the
  // target again within this second.
  Run(1.0);
  EXPECT_EQ(Target(), nullptr) << "the watch for a ready chicken has ended";
}

TEST_F(ChickenChainTest, AMapWithoutTheFryerHasNoChain) {
  StartSecondMap(false);
  teach().OnlyUnlockMachine2();
  Fire("Teach_2_Call");
  // Longer than the two seconds the chain needs to begin on a map with the fryer, so the slots are
  // not empty merely because it is too early.
  Run(2.5);
  EXPECT_TRUE(Armed().empty());
  EXPECT_EQ(Target(), nullptr);
}

// ---------------------------------------------------------------- the free coin and the dump

TEST_F(TeachManagerTest, TheFreeCoinHintPointsAtTheGiftUntilTheAvatarTouchesIt) {
  StartFirstMap(10);
  pm::Node* gift = engine->activeScene().CreateNode("Gift");
  // The hint aims at the node this handle refers to, so a bare node is enough for the test.
  gm().boostPickups->AddCoinNode = gift->handle();
  teach().TakeFreeCoin();
  EXPECT_EQ(Target(), gift);
  EXPECT_EQ(Tip(), "");
  EXPECT_EQ(Armed(), std::vector<std::string>{"Teach_TakeFreeCoin"});
  Fire("Teach_TakeFreeCoin");
  EXPECT_EQ(Target(), nullptr);
  EXPECT_TRUE(Armed().empty());
}

TEST_F(TeachManagerTest, TheDumpShowsTheStepItsTargetTheTipAndTheFlags) {
  StartFirstMap(0);
  // The dump turns the state into plain values: the target becomes its node path, and the flags a
  // list of ten with step n at index n - 1.
  nlohmann::json t = pm::DumpRegistry::Build("test")["tutorial"];
  EXPECT_EQ(t["step"], "Teach_1");
  EXPECT_EQ(t["target"], Pile()->Path());
  EXPECT_EQ(t["tip"], Term(GameTerms::teach_1));
  EXPECT_EQ(t["flags"], nlohmann::json(FlagsUpTo(1)));
  EXPECT_EQ(t["isDoneTeachChicken"], false);
  ASSERT_TRUE(t["targetPos"].is_array());
}

}  // namespace

namespace {

TEST_F(TeachManagerTest, TheCookersUpgradeTakesNoCoinsWhileTheStepsKeepItsMarkerDown) {
  // Two steps done and the cooker paid in full, so the tutorial resumes at step 3 with the cooker
  // already there.
  StartFirstMap(2, [this] {
    user().allMapLevelData[0].unlockData.allMachineUnlockPay[0] =
        game().matter->allMap[0].unlockData.allMachineUnlockPay[0];
  });
  ASSERT_EQ(Running(), "Teach_3");
  Machine& cooker = *map().machines[0];
  user().Coin = 50;
  // Keeps the avatar on the pad where the test puts it.
  player().SetCanMove(false);
  pm::Vector3 pad = cooker.payCollider->node()->position();
  player().node()->SetPosition({pad.x, 0, pad.z});
  Run(3);
  EXPECT_EQ(user().Coin, 50) << "the coins are for the first desk";
  // One sum covers both a part payment and a level already bought.
  EXPECT_EQ(user().allMapLevelData[0].machine1.pay + user().allMapLevelData[0].machine1.level, 0);
  // The last step raises the marker, and the pad takes coins again.
  SetFlags(9);
  // Picks the step anew from the flags, so Teach_10 runs without steps 3 to 9 being played.
  teach().CheckTeachState();
  ASSERT_EQ(Running(), "Teach_10");
  // The avatar has stood on the pad all along; moving 6 units away and back makes it arrive anew,
  // now with the marker up.
  player().node()->SetPosition({pad.x + 6, 0, pad.z});
  Run(0.5);
  player().node()->SetPosition({pad.x, 0, pad.z});
  Run(3);
  EXPECT_LT(user().Coin, 50);
  EXPECT_TRUE(user().teachData.Teach_10) << "the first coin paid ends the tutorial";
}

}  // namespace
