/*
 * Buys things through the pads by calling Pay1 directly, one coin per call, and follows each coin
 * from user().Coin into the saved unlock record. The fixture starts the game on a priced stations
 * map, and its tests share that record, two tutorial counters and a lookup of pads by node name.
 * Checks cover the payment itself, what opens on the last coin, the pad's label and sound, and
 * what survives a restart. A restart rebuilds the engine, so pads must be looked up again after
 * it.
 */
#include <gtest/gtest.h>

#include "core/SceneWorld.h"
#include "core/TipsUI.h"
#include "floor/StationsMap.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"

namespace {

// The real pads of the stations map (machines, desks, worker, waiter), priced.
class UnlockTest : public SceneWorld {
 protected:
  void SetUp() override {
    SceneWorld::SetUp();
    Start();
  }
  void Start() {
    StartGame([this] {
      UseMap(0, StationsMap(0));
      PriceStationsMap(*game().matter, 0);
      auto& m = game().matter->allMap[0];
      // Must follow PriceStationsMap, so that 30 replaces the price set there. The last test
      // leaves this out and its desk opens at 10.
      m.unlockData.allDeskUnlockPay[0] = 30;
      m.unlockConfig.config = {{UnlockKind::Desk, 0}, {UnlockKind::Machine, 0}, {UnlockKind::Desk, 1}};
      game().Teach_UnlockWorker = [this] { ++workerSlot; };
      game().Teach_UnlockWaiter = [this] { ++waiterSlot; };
    });
  }
  // A new process on the same device: what was saved is all there is.
  void Restart() {
    // The order matters: the old engine goes first, then the process-wide state is reset, and the
    // new engine knows its scenes before Start runs. References taken from the old scene dangle
    // from here on.
    engine.reset();
    pm::ProcessState::Reset();
    engine = std::make_unique<pm::Engine>();
    RegisterGameScenes(engine->scenes());
    Start();
  }
  // Dereferences both lookups unchecked, so the name must exist in the map. Pads that are still
  // hidden are found too.
  Unlock& Pad(const char* name) { return *map().node()->Find(name)->GetComponent<Unlock>(); }
  UnlockData& paid() { return user().allMapLevelData[0].unlockData; }
  int workerSlot = 0, waiterSlot = 0;
};

TEST_F(UnlockTest, ADeskPadTakesOneCoinPerCallAndOpensOnTheLast) {
  Unlock& pad = Pad("D0Pad");
  pm::Node* desk = map().node()->Find("D0");
  user().Coin = 100;
  // The asserts run before each payment: at call 30 the pad has 29 coins and the desk must still
  // be closed. That call leaves 70 coins.
  for (int call = 1; call <= 30; ++call) {
    ASSERT_TRUE(pad.node()->activeSelf()) << "call " << call;
    ASSERT_FALSE(desk->activeSelf()) << "call " << call;
    pad.Pay1();
    EXPECT_EQ(user().Coin, 100 - call);
    EXPECT_EQ(paid().allDeskUnlockPay[0], call);
  }
  // The thirtieth coin opened the desk and took the pad away in the same call.
  EXPECT_TRUE(desk->activeSelf());
  EXPECT_FALSE(pad.node()->activeSelf());
  EXPECT_TRUE(user().allMapLevelData[0].desk[0]);
  pad.Pay1();
  EXPECT_EQ(user().Coin, 70) << "a complete pad takes nothing more";
}

TEST_F(UnlockTest, WithoutCoinsNothingIsPaid) {
  Unlock& pad = Pad("D0Pad");
  size_t sounds = pm::Audio::nullBackend()->played.count();
  // The negative balance matters: a check for exactly zero coins would let -3 through.
  for (int coins : {0, -3}) {
    user().Coin = coins;
    pad.Pay1();
    EXPECT_EQ(user().Coin, coins);
  }
  EXPECT_EQ(paid().allDeskUnlockPay[0], 0);
  EXPECT_EQ(pm::Audio::nullBackend()->played.count(), sounds);
}

TEST_F(UnlockTest, AHalfPaidPadKeepsWhatItGotAcrossARestart) {
  Unlock& pad = Pad("D0Pad");
  user().Coin = 12;
  // Twelve calls pay and the last eight find no coins, which leaves 30 - 12 = 18 to pay.
  for (int i = 0; i < 20; ++i) pad.Pay1();
  EXPECT_EQ(user().Coin, 0);
  Steps(1);
  EXPECT_EQ(pad.payNumLab->text(), "18");
  EXPECT_EQ(paid().allDeskUnlockPay[0], 12);
  // Within a second the autosave has written what the pad got.
  Steps(static_cast<int>(1.0 / pm::Time::kFixedStep) + 1);
  EXPECT_EQ(store().raw()["GameData"]["allMapLevelData"][0]["unlockData"]["allDeskUnlockPay"][0], 12);
  EXPECT_EQ(store().raw()["GameData"]["Coin"], 0);
  Restart();
  Steps(1);
  EXPECT_EQ(Pad("D0Pad").payNumLab->text(), "18");
  EXPECT_EQ(Pad("D0Pad").Left(), 18);
  EXPECT_TRUE(Pad("D0Pad").node()->activeSelf());
}

TEST_F(UnlockTest, StaffPadsCallTheirTutorialSlotOnEveryCoin) {
  struct Case {
    const char* pad;
    int worker, waiter;
  } cases[] = {{"W0Pad", 5, 0}, {"S0Pad", 0, 5}, {"D0Pad", 0, 0}, {"M0Pad", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pad);
    // The counters restart for each pad, but the paid amounts in the record do not, so those can
    // be checked after the loop.
    workerSlot = waiterSlot = 0;
    user().Coin = 5;
    for (int i = 0; i < 5; ++i) Pad(c.pad).Pay1();
    EXPECT_EQ(workerSlot, c.worker);
    EXPECT_EQ(waiterSlot, c.waiter);
  }
  EXPECT_EQ(paid().workerUnlockPay, 5);
  EXPECT_EQ(paid().waiterUnlockPay, 5);
}

TEST_F(UnlockTest, APaidCoinSoundsAndJumpsToThePad) {
  Unlock& pad = Pad("W0Pad");
  user().Coin = 3;
  // The flying coin is counted as one extra root node: still there after 0.25 s, gone by 0.35 s.
  size_t roots = engine->activeScene().roots().size();
  pad.Pay1();
  EXPECT_EQ(pm::Audio::nullBackend()->played.back()->clip, "payCoinAudio");
  ASSERT_EQ(engine->activeScene().roots().size(), roots + 1);
  Run(0.25);
  EXPECT_EQ(engine->activeScene().roots().size(), roots + 1) << "still on its way";
  Run(0.1);
  EXPECT_EQ(engine->activeScene().roots().size(), roots);
}

TEST_F(UnlockTest, EachPadSaysWhatItOpensAndAMachinePadShowsItsDish) {
  struct Case {
    const char* pad;
    const char* label;
    bool dish;
  } cases[] = {{"W0Pad", "Hire a worker", false},
               {"S0Pad", "Hire a waiter", false},
               {"M0Pad", "Build", true},
               {"D0Pad", "New table", false}};
  for (const auto& c : cases) {
    Unlock& pad = Pad(c.pad);
    ASSERT_TRUE(pad.tipsUINode) << c.pad;
    EXPECT_EQ(pad.tipsUINode->tips->text, c.label) << c.pad;
    EXPECT_EQ(pad.goodIma->node()->activeSelf(), c.dish) << c.pad;
  }
  EXPECT_EQ(Pad("M0Pad").goodIma->sprite(), "icon:bigDumpling");
}

TEST_F(UnlockTest, ALabelFollowsItsPadAndGoesWithIt) {
  Unlock& pad = Pad("D0Pad");
  TipsUI* label = pad.tipsUINode.get();
  // This puts the player about 3.97 units from the label's anchor (2.6 down, 3 across), near
  // enough for full size.
  player().node()->SetPosition(pad.TipNode->position() + pm::Vector3(0, -2.6f, -3));
  Run(0.05);
  EXPECT_FLOAT_EQ(label->node()->localScale().x, 1.0f);
  pad.SetUpUIState(false);
  Run(0.05);
  EXPECT_FLOAT_EQ(pad.node()->localPosition().y, Unlock::kHiddenHeight);
  EXPECT_FLOAT_EQ(label->node()->localScale().x, 0.0f);
  // Shown again first, so that what follows tests only the switching off of the pad's node.
  pad.SetUpUIState(true);
  pad.node()->SetActive(false);
  EXPECT_FALSE(label->node()->activeSelf());
  pad.node()->SetActive(true);
  EXPECT_TRUE(label->node()->activeSelf());
}

TEST_F(UnlockTest, APadWhosePriceIsMissingTakesNothing) {
  // The stations map prices machine pad 2 at -1, and no pad 2 exists: use M1's pad as one.
  Unlock& pad = Pad("M1Pad");
  // Redirects the price lookup to the -1 entry. Left must then report 0, not a negative amount.
  pad.index = 2;
  user().Coin = 10;
  pad.Pay1();
  EXPECT_EQ(user().Coin, 10);
  EXPECT_EQ(pad.Left(), 0);
}

// ---------------------------------------------------------------- desk pads before their desks

TEST_F(UnlockTest, DeskPadsWithoutTheirDesksStillFollowTheRevealOrder) {
  nlohmann::json json = StationsMap(0);
  // Desks are not built yet: the map holds only their pads.
  auto& comp = json["components"][0];
  comp["desks"] = nlohmann::json::array();
  comp.erase("VIPDesk");
  // Drops the game that the fixture's SetUp already started. The base SetUp is called next because
  // the fixture's own would start the unmodified map again.
  TearDown();
  SceneWorld::SetUp();
  StartGame([&] {
    UseMap(0, json);
    PriceStationsMap(*game().matter, 0);
    game().matter->allMap[0].unlockConfig.config = {{UnlockKind::Desk, 0}, {UnlockKind::Desk, 1}};
  });
  Unlock& first = Pad("D0Pad");
  Unlock& second = Pad("D1Pad");
  EXPECT_TRUE(first.node()->activeSelf());
  EXPECT_FALSE(second.node()->activeSelf());
  user().Coin = 100;
  // The price here is 10, so the last ten calls take nothing. The desk is recorded as open
  // although no desk object exists, and the second pad must still appear.
  for (int i = 0; i < 20; ++i) first.Pay1();
  EXPECT_EQ(paid().allDeskUnlockPay[0], 10);
  EXPECT_TRUE(user().allMapLevelData[0].desk[0]);
  EXPECT_FALSE(first.node()->activeSelf());
  EXPECT_TRUE(second.node()->activeSelf());
}

}  // namespace
