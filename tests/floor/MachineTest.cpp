/*
 * Builds small maps of one to three open machines and checks how they stack, cook, upgrade and
 * appear in the dump. Play sets the map JSON, prices, level lists and save record inside
 * StartGame's callback, so the scene is made from test data. The tests then change a machine
 * directly through helpers such as Feed and EndPeriodNow, and step time until the effect is due.
 * Labels and markers are refreshed by a step, so the checks on them come after one. Tables of
 * cases call Again between games, after which references to earlier machines must not be used.
 */
#include <gtest/gtest.h>

#include "core/PadMarker.h"
#include "core/SceneWorld.h"
#include "core/TipsUI.h"
#include "floor/MachineForBigDumpling.h"
#include "floor/MachineForJuice.h"
#include "floor/MachineForKFC.h"
#include "floor/MachineForSushi.h"
#include "floor/StationsMap.h"
#include "platform/anim/Animation.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Text.h"

namespace {

using nlohmann::json;
using K = AllGoodsKind;

json At(const std::string& name, json position, json components = json::array(), bool active = true) {
  json n = Child(name, components, json::array(), active);
  n["position"] = position;
  return n;
}

// The path every special sequence follows, and the parts each kind animates.
json PathNodes() {
  return Child("Path", json::array(), {At("Start", {-1, 1, 0}), At("Change", {0, 1, 0}), At("End", {1, 1, 0})});
}
// The values are paths of node names below the machine, so they must match the names in PathNodes.
const json kPathRefs = {{"startPos", "Path/Start"}, {"changePos", "Path/Change"}, {"endPos", "Path/End"}};

// One machine type as map data. fields refers by name to nodes in children, so the two have to be
// changed together.
struct Kind {
  const char* type;
  const char* machineKind;
  json fields;
  json children;
};

// A type without a branch of its own, such as the plain Machine, gets the last return: no path and
// no parts to animate.
Kind KindOf(const std::string& type) {
  json particles = {{{"type", "ParticleSystem"}}};
  if (type == "MachineForKFC") {
    json f = kPathRefs;
    f.update({{"effKFC", "Splash"}, {"effKFC2", "Bubbles"}});
    return {"MachineForKFC", "KFC_Machine", f, {PathNodes(), Child("Splash", particles), Child("Bubbles", particles)}};
  }
  if (type == "MachineForJuice") {
    json f = kPathRefs;
    f["juiceScale"] = "Jug";
    return {"MachineForJuice", "Juice_Machine", f, {PathNodes(), Child("Jug")}};
  }
  if (type == "MachineForSushi") return {"MachineForSushi", "Sushi_Machine", kPathRefs, {PathNodes()}};
  if (type == "MachineForBigDumpling") {
    json f = kPathRefs;
    f.update({{"bigDumplingAni", "Dumpling"}, {"smokeEff", "Smoke"}});
    json animation = {{{"type", "Animation"}, {"clips", {"Dumpling_steam"}}, {"clip", "Dumpling_steam"}}};
    // The dumpling starts inactive, so finding it active later shows that the sequence has brought
    // it out.
    json dumpling = Child("Dumpling", animation, {Child("Model")}, false);
    return {"MachineForBigDumpling", "BigDumpling_Machine", f, {PathNodes(), dumpling, Child("Smoke", particles)}};
  }
  return {"Machine", "Noodles_Machine", json::object(), json::array()};
}

// A map of up to three open machines of the given types (positions 0-2),
// each with its pad, every one of them paid.
json MachinesMap(int index, const std::vector<std::string>& types) {
  json machines = json::array(), pads = json::array(), children = {Child("Spawn")};
  for (size_t i = 0; i < types.size(); ++i) {
    Kind k = KindOf(types[i]);
    json fields = k.fields;
    fields.update({{"type", k.type}, {"machineKind", k.machineKind}});
    std::string name = "M" + std::to_string(i);
    children.push_back(
        MachineNode(name, static_cast<int>(i), 20.0f + 10.0f * static_cast<float>(i), fields, k.children));
    // Machines are placed at 20, 30 and 40 and their pads at 5, 10 and 15, which keeps the two
    // groups apart.
    children.push_back(PadNode(name + "Pad", "Machine", static_cast<int>(i), 5.0f * static_cast<float>(i + 1)));
    machines.push_back(name);
    pads.push_back(name + "Pad");
  }
  json map = {
      {"type", "Map"}, {"mapIndex", index}, {"machines", machines}, {"machinesUnlock", pads}, {"PlayerPos", "Spawn"}};
  return {{"name", "MachinesMap"}, {"components", {map}}, {"children", children}};
}

// ---------------------------------------------------------------- fixture

class MachineTest : public SceneWorld {
 protected:
  // Plays map `index` holding `types`, all open, with these levels for every
  // kind; `prepare` changes the record before the map is made.
  void Play(const std::vector<std::string>& types, std::vector<MachineConfig> levels, int index = 0,
            const std::function<void()>& prepare = nullptr) {
    // What the scene is built from has to be set inside this callback. prepare runs first, so the
    // lines after it overwrite any change it makes to NowLevel or to the payments of these
    // machines.
    StartGame([&] {
      if (prepare) prepare();
      user().NowLevel = index;
      UseMap(index, MachinesMap(index, types));
      auto& m = game().matter->allMap[static_cast<size_t>(index)];
      // There is one price for each of the three possible positions. The record gets the same 10
      // as already paid, so nothing is left to pay and the machines open.
      m.unlockData.allMachineUnlockPay = {10, 10, 10};
      m.unlockConfig.config.clear();
      for (size_t i = 0; i < types.size(); ++i) {
        m.unlockConfig.config.push_back({UnlockKind::Machine, static_cast<int>(i)});
        user().allMapLevelData[static_cast<size_t>(index)].unlockData.allMachineUnlockPay[i] = 10;
      }
      // The level lists are handed out as const, hence the cast. Every kind gets the same list, so
      // a test need not care which one its machine reads.
      for (size_t k = 0; k < EnumCount<AllMachineKind>(); ++k)
        *const_cast<std::vector<MachineConfig>*>(game().matter->MachineLevels(static_cast<AllMachineKind>(k))) = levels;
      // The tutorial hooks serve as counters here, one for landed dishes and one for upgrade
      // payments.
      game().Teach_6_2_Call = [this] { ++dishesLanded; };
      game().Teach_10_Call = [this] { ++upgradeSteps; };
    });
    DropTutorial();
    Run(0.1);  // the unlock display has run
  }
  Machine& M(int i) { return *map().machines[static_cast<size_t>(i)]; }
  MapData& Record(int i) { return *game().nowLevelData().MachineRecord(i); }
  // Puts `n` raw items of the machine's kind straight onto its input stack.
  void Feed(Machine& m, int n) {
    // GiveGoods is called without asking canGiveGood, so the caller has to keep n within the
    // capacity.
    for (int i = 0; i < n; ++i) m.GiveGoods(MakeGoods(m.rawKind));
  }
  void Dishes(Machine& m, int n) {
    // Only the list grows. The dishes are not put on slots, which is enough where just their
    // number counts.
    for (int i = 0; i < n; ++i) m.outGoods.push_back(pm::Handle<Goods>::From(MakeGoods(m.outKind)));
  }
  // The next fixed step ends the cooking period.
  void EndPeriodNow(Machine& m) { m.timer = 0.001f; }
  // One raw item onto the input stack, and its sequence starts with this step.
  void StartOne(Machine& m) {
    // The item first gets time to settle on its slot. Then a single step takes the timer from
    // 0.001 past zero and the period ends.
    Feed(m, 1);
    Run(0.2);
    EndPeriodNow(m);
    Steps(1);
  }
  double Now() { return engine->time().fixedTime; }
  // The faster-cooking boost, as a bought one runs: on until its end time.
  void Boost(bool on) {
    // The boost is stored as an end time in seconds, so 0 is long past and means off. The step
    // lets isDealSpeed follow.
    user().dealSpeedTimer = on ? GameSet::NowSeconds() + 1000 : 0;
    Steps(1);
    // A failed ASSERT in a helper leaves only the helper, not the test that called it.
    ASSERT_EQ(gm().isDealSpeed, on);
  }
  std::vector<nlohmann::json> Events(const std::string& name) {
    std::vector<nlohmann::json> out;
    // The cast relies on the tests running with the in-memory sink. Parameters come back in the
    // order the events were stored.
    for (auto& e : static_cast<pm::MemoryAnalyticsSink&>(*pm::Services::Get().analytics).events)
      if (e.event == name) out.push_back(e.params);
    return out;
  }

  // A fresh game for the next case of a table.
  void Again() {
    // The fixture object stays the same between cases, so its counters have to be cleared by hand.
    // Call Play next, since the earlier game is gone.
    TearDown();
    SetUp();
    dishesLanded = upgradeSteps = 0;
  }

  int dishesLanded = 0, upgradeSteps = 0;
};

// upPay is the price of going from this level to the next. The capacities are floats, so a value
// such as 4.5 is possible.
MachineConfig Level(float dealTime, float goodsMax, float outGoodsMax, int upPay) {
  MachineConfig c;
  c.dealTime = dealTime;
  c.goodsMax = goodsMax;
  c.outGoodsMax = outGoodsMax;
  c.upPay = upPay;
  return c;
}

// ---------------------------------------------------------------- stacks and capacities

TEST_F(MachineTest, TheInputTakesUpToItsCapacityAndShowsIt) {
  Play({"Machine"}, {Level(2, 4, 6, 20), Level(1, 4.5f, 6, 0)});
  Machine& m = M(0);
  m.timer = 100;  // nothing cooks
  struct Case {
    int held;
    bool accepts;
  } cases[] = {{0, true}, {3, true}, {4, false}};
  // The cases must be in rising order, because the loop only adds items and never removes them.
  for (const auto& c : cases) {
    while (static_cast<int>(m.rawGoods.size()) < c.held) Feed(m, 1);
    EXPECT_EQ(m.canGiveGood(), c.accepts) << c.held << " held";
  }
  Steps(1);
  EXPECT_EQ(m.goodNumLab->text(), "4/4");
  // With a capacity of 4.5, four held items are still below the limit, so a fifth is accepted.
  m.config.goodsMax = 4.5f;
  Steps(1);
  EXPECT_EQ(m.goodNumLab->text(), "4/4.5");
  EXPECT_TRUE(m.canGiveGood());
}

TEST_F(MachineTest, GivenItemsFlyInAndSettleOnTheirSlots) {
  Play({"Machine"}, {Level(2, 6, 6, 20)});
  Machine& m = M(0);
  m.timer = 100;
  Feed(m, 3);  // two slots: the third starts the second layer
  // With two slots, the item at index 2 goes back to slot 0 but one layer up. It takes x and z
  // from rawPos[0] and its height from rawNode plus one kLayerStep.
  Goods* third = m.rawGoods[2].get();
  pm::Vector3 slot = m.rawPos[0]->position();
  float base = m.rawNode->position().y;
  EXPECT_EQ(third->node()->parent(), m.rawNode.get());
  Run(0.2);
  EXPECT_NEAR(third->node()->position().x, slot.x, 1e-3);
  EXPECT_NEAR(third->node()->position().z, slot.z, 1e-3);
  EXPECT_NEAR(third->node()->position().y, base + Machine::kLayerStep, 1e-3);
  EXPECT_EQ(m.TakeOne(), nullptr) << "nothing cooked yet";
}

TEST_F(MachineTest, ItemsInProgressCountAsOnTheOutputStack) {
  // Boosted fryer: a new period every 3.5 s, each item 5.5 s on its way.
  Play({"MachineForKFC"}, {Level(4, 6, 3, 20)});
  Machine& m = M(0);
  Boost(true);
  // The output limit is 3, so these two leave one place. The item started below takes it on
  // leaving the input stack, before it has become a dish.
  Dishes(m, 2);
  Feed(m, 3);
  Run(0.2);
  EndPeriodNow(m);
  Steps(1);
  Run(0.6);
  ASSERT_EQ(m.dealing, 1);
  ASSERT_EQ(m.rawGoods.size(), 2u);
  // Two dishes and one on its way fill the three places: the next periods start nothing.
  Run(10);
  // The sequence of 1.5 + 4 = 5.5 s is over and its dish holds the last place, so the two raw
  // items stay however many periods pass.
  EXPECT_EQ(m.outGoods.size(), 3u);
  EXPECT_EQ(m.dealing, 0);
  EXPECT_EQ(m.rawGoods.size(), 2u);
  EXPECT_NE(m.TakeOne(), nullptr);
  // A boosted period is 1.5 + 4 / 2 = 3.5 s. With the 0.5 s before the item leaves the stack, that
  // makes 4.0 s at worst, so 4.1 s is just enough.
  Run(4.1);  // the next period starts one, which leaves the stack half a second later
  EXPECT_EQ(m.rawGoods.size(), 1u);
  EXPECT_EQ(m.dealing + static_cast<int>(m.outGoods.size()), 3);
}

TEST_F(MachineTest, AnItemGivenToAnIdleMachineWaitsForTheEndOfThePeriod) {
  Play({"Machine"}, {Level(2, 6, 6, 20)});
  Machine& m = M(0);
  while (m.timer < 0.5f) Steps(1);  // well inside a period
  // timer holds what remains of the running period, which is the wait to expect for an item given
  // now. The tolerance of 0.021 allows for one fixed step.
  float left = m.timer;
  Feed(m, 1);
  double given = Now();
  while (m.dealing == 0 && Now() < given + 5) Steps(1);
  EXPECT_NEAR(Now() - given, left, 0.021);
  EXPECT_LE(Now() - given, m.otherAniTime + m.config.dealTime + 1e-6);
}

// ---------------------------------------------------------------- the cooking sequences

TEST_F(MachineTest, EachKindCooksInOnePeriodFromLeavingTheStackToLanding) {
  // otherAniTime is the fixed part a kind adds to dealTime. leaves is the moment the raw item goes
  // off the stack and starts to count in dealing.
  struct Case {
    const char* type;
    float otherAniTime;
    double leaves;  // after the sequence starts
  } cases[] = {{"Machine", 0, 0},
               {"MachineForKFC", 1.5f, 0.5},
               {"MachineForJuice", 1, 0.5},
               {"MachineForSushi", 1, 0.5},
               {"MachineForBigDumpling", 1.5f, 0.5}};
  const float d = 2;
  std::vector<std::string> all;
  for (const auto& c : cases) all.push_back(c.type);
  // Three machines per map: two maps of them.
  for (size_t first : {0u, 3u}) {
    std::vector<std::string> types(all.begin() + first, all.begin() + std::min<size_t>(first + 3, all.size()));
    Again();
    Play(types, {Level(d, 6, 6, 20)});
    for (size_t i = 0; i < types.size(); ++i) {
      const Case& c = cases[first + i];
      SCOPED_TRACE(c.type);
      Machine& m = M(static_cast<int>(i));
      EXPECT_FLOAT_EQ(m.otherAniTime, c.otherAniTime);
      Feed(m, 1);
      Run(0.2);
      // A handle is kept because it turns false when the node is destroyed, which a plain pointer
      // could not show.
      pm::Handle<pm::Node> raw = m.rawGoods[0]->node()->handle();
      int landed = dishesLanded;
      EndPeriodNow(m);
      Steps(1);
      double start = Now();
      double left = -1, land = -1;
      // A value of -1 means not seen yet. The longest sequence here is 1.5 + 2 = 3.5 s, so the 8 s
      // limit is reached only if no dish lands, and the checks below then fail instead of the loop
      // running forever.
      while (land < 0 && Now() < start + 8) {
        Steps(1);
        if (left < 0 && m.dealing == 1) left = Now() - start;
        if (!m.outGoods.empty()) land = Now() - start;
      }
      EXPECT_NEAR(left, c.leaves, 0.05);
      EXPECT_NEAR(land, c.otherAniTime + d, 0.05) << "one cooking period";
      EXPECT_FALSE(raw) << "the raw item is used up";
      ASSERT_EQ(m.outGoods.size(), 1u);
      Goods* dish = m.outGoods[0].get();
      EXPECT_EQ(dish->kind, m.outKind);
      EXPECT_EQ(dish->node()->parent(), m.outNode.get());
      pm::Vector3 slot = m.outPos[0]->position();
      // The first dish lies on the bottom layer, so x and z come from the slot and the height from
      // outNode.
      EXPECT_NEAR(pm::Vec::Distance(dish->node()->position(), {slot.x, m.outNode->position().y, slot.z}), 0, 1e-3);
      EXPECT_EQ(m.dealing, 0);
      EXPECT_EQ(dishesLanded, landed + 1);
      m.timer = 100;
    }
  }
}

TEST_F(MachineTest, TheSteamerShowsItsDumplingAndSmokeOnlyWhileSteaming) {
  // With dealTime 3 the dumpling appears at 1.5 s, reaches the end at 2.0 s and steams until 4.0
  // s. The checks fall between these moments, at 1.4, 1.7, 2.2 and 4.2 s.
  Play({"MachineForBigDumpling"}, {Level(3, 6, 6, 20)});
  auto& m = static_cast<MachineForBigDumpling&>(M(0));
  pm::Node* dumpling = m.bigDumplingAni->node();
  StartOne(m);
  // Hop (0.5) and into the machine (1); the dumpling comes out and moves to the end (0.5).
  Run(1.4);
  EXPECT_FALSE(dumpling->activeSelf());
  Run(0.3);
  EXPECT_TRUE(dumpling->activeSelf());
  Run(0.5);
  EXPECT_TRUE(m.smokeEff->isPlaying());
  EXPECT_TRUE(m.bigDumplingAni->isPlaying());
  EXPECT_NEAR(pm::Vec::Distance(dumpling->position(), m.endPos->position()), 0, 1e-3);
  Run(2.0);  // two thirds of dealTime steaming
  EXPECT_FALSE(dumpling->activeSelf());
  EXPECT_FALSE(m.smokeEff->isPlaying());
}

TEST_F(MachineTest, TheJuicerFillsAndEmptiesItsJug) {
  // The jug fills from 0.5 to 1.5 s and empties until 2.5 s, so it is half full at both 1.0 and
  // 2.0 s. Only its y scale shows the level.
  Play({"MachineForJuice"}, {Level(3, 6, 6, 20)});
  auto& m = static_cast<MachineForJuice&>(M(0));
  StartOne(m);
  Run(0.5 + 0.5);  // to the jug, then half of the filling (dealTime / 3 = 1 s)
  EXPECT_NEAR(m.juiceScale->localScale().y, 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(m.juiceScale->localScale().x, 1.0f);
  Run(1.0);
  EXPECT_NEAR(m.juiceScale->localScale().y, 0.5f, 0.05f) << "emptying";
  Run(0.6);
  EXPECT_NEAR(m.juiceScale->localScale().y, 0.0f, 1e-3);
}

TEST_F(MachineTest, TheFryerBubblesWhileItFries) {
  Play({"MachineForKFC"}, {Level(2, 6, 6, 20)});
  auto& m = static_cast<MachineForKFC&>(M(0));
  // The whole sequence lasts 1.5 + 2 = 3.5 s. The checks come at 0.6 s, just after the item has
  // left the stack, then at 2.1 s and at 3.1 s.
  StartOne(m);
  EXPECT_FALSE(m.effKFC2->isPlaying());
  Run(0.6);
  EXPECT_TRUE(m.effKFC2->isPlaying());
  Run(1.5);  // on the rack: the splash
  EXPECT_TRUE(m.effKFC->IsAlive());
  Run(1.0);  // served
  EXPECT_FALSE(m.effKFC2->isPlaying());
}

// The boost halves only dealTime, so the period goes from 1.5 + 4 = 5.5 s to 1.5 + 2 = 3.5 s. The
// second boosted item leaves the stack at 4.0 s, before the first lands at 5.5 s, so two overlap.
// The third leaves at 7.5 s, after that landing, so there are never three.
TEST_F(MachineTest, TheBoostHalvesThePeriodAndKeepsTheSequenceSoTwoFryAtOnce) {
  struct Case {
    bool boost;
    double period;
    int mostAtOnce;
  } cases[] = {{false, 5.5, 1}, {true, 3.5, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.boost ? "boosted" : "plain");
    Again();
    Play({"MachineForKFC"}, {Level(4, 6, 6, 20)});
    Machine& m = M(0);
    Boost(c.boost);
    Feed(m, 4);
    Run(0.2);
    EndPeriodNow(m);
    // Every period starts an item: there are enough and room for them.
    std::vector<double> starts, lands;
    int most = 0;
    // These steps cover 14 s at fifty a second, enough for the unboosted starts at 0, 5.5 and 11 s
    // and the landings at 5.5 and 11 s.
    for (int step = 0; step < 50 * 14; ++step) {
      float before = m.timer;
      Steps(1);
      // The timer counts down, so a rise within one step marks the start of a new period.
      if (m.timer > before) starts.push_back(Now());
      if (lands.size() < m.outGoods.size()) lands.push_back(Now());
      most = std::max(most, m.dealing);
    }
    EXPECT_EQ(most, c.mostAtOnce);
    EXPECT_EQ(m.effNode->activeSelf(), c.boost);
    ASSERT_GE(starts.size(), 3u);
    EXPECT_NEAR(starts[1] - starts[0], c.period, 0.03);
    EXPECT_NEAR(starts[2] - starts[1], c.period, 0.03);
    ASSERT_GE(lands.size(), 2u);
    EXPECT_NEAR(lands[0] - starts[0], 5.5, 0.05) << "the sequence keeps its length";
    EXPECT_NEAR(lands[1] - starts[1], 5.5, 0.05);
  }
}

// ---------------------------------------------------------------- levels and the upgrade pad

TEST_F(MachineTest, TheFirstMapStopsMachinesAtLevelOneWhateverTheListHolds) {
  // Levels count from 0. On map 0 the top is level 1 even with five entries, or level 0 if the
  // list has just one. On map 2 the list decides, so five entries end at level 4.
  struct Case {
    int map, level;
    size_t levels;
    bool max;
  } cases[] = {{0, 0, 5, false}, {0, 1, 5, true}, {0, 0, 1, true}, {2, 1, 5, false}, {2, 4, 5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " level " + std::to_string(c.level));
    Again();
    std::vector<MachineConfig> levels;
    for (size_t i = 0; i < c.levels; ++i) levels.push_back(Level(2, 6, 6, i + 1 < c.levels ? 30 : 0));
    Play({"Machine"}, levels, c.map, [&] {
      auto& record = user().allMapLevelData[static_cast<size_t>(c.map)];
      record.machine1.level = c.level;
      record.desk[0] = true;  // the third map on shows the pad once its first desk is open
    });
    Machine& m = M(0);
    user().Coin = 100;
    // Near enough for a full-size label, off every pad.
    pm::Vector3 tip = m.TipNode->position();
    player().node()->SetPosition({tip.x, 0, tip.z - 3});
    Steps(1);
    Run(0.05);
    EXPECT_EQ(m.isMax, c.max);
    EXPECT_EQ(m.maxNode->activeSelf(), c.max);
    EXPECT_EQ(m.canUpNode->activeSelf(), !c.max);
    EXPECT_EQ(m.canUpAni->activeSelf(), !c.max);
    EXPECT_EQ(m.levelNumLab->text(), "LV " + std::to_string(c.level + 1));
    EXPECT_EQ(m.tipsUINode->node()->localScale().x, c.max ? 0 : 1) << "the upgrade label";
    // Pay1 is called directly, without the pad's trigger, so the call itself has to refuse the
    // coin at the top level.
    m.Pay1();
    EXPECT_EQ(user().Coin, c.max ? 100 : 99);
  }
}

TEST_F(MachineTest, TheUpgradePadRampsFromStepThirtyFiveToThirtyNineAtSevenCoins) {
  Play({"Machine"}, {Level(2, 6, 6, 1000), Level(1, 8, 8, 0)});
  Machine& m = M(0);
  user().Coin = 1000;
  struct Case {
    int payNum, coins;
  } cases[] = {{34, 6}, {35, 7}, {36, 7}, {39, 7}, {40, 8}};
  for (const auto& c : cases) {
    // payNum is set by hand to jump straight into the ramp. The price and the purse are both 1000,
    // so neither cuts a payment short.
    m.pay.payNum = c.payNum;
    int before = user().Coin, paid = Record(0).pay, steps = upgradeSteps;
    m.Pay1();
    EXPECT_EQ(before - user().Coin, c.coins) << "step " << c.payNum;
    EXPECT_EQ(Record(0).pay - paid, c.coins);
    EXPECT_EQ(m.pay.everyPay, c.coins);
    EXPECT_EQ(upgradeSteps, steps + 1) << "the upgrade slot after every step";
  }
  Steps(1);
  // The steps above took 6 + 7 + 7 + 7 + 8 = 35 coins, so the label shows 965.
  EXPECT_EQ(m.payNumLab->text(), std::to_string(1000 - Record(0).pay));
}

TEST_F(MachineTest, APaidCoinReachesTheMachineInAFifthOfASecond) {
  Play({"Machine"}, {Level(2, 6, 6, 50), Level(1, 8, 8, 0)});
  user().Coin = 5;
  // The flying coin is a root node of the scene, so the number of roots tells whether it is there.
  // It is still present at 0.15 s and gone by 0.23 s.
  size_t roots = engine->activeScene().roots().size();
  M(0).Pay1();
  ASSERT_EQ(engine->activeScene().roots().size(), roots + 1);
  Run(0.15);
  EXPECT_EQ(engine->activeScene().roots().size(), roots + 1);
  Run(0.08);
  EXPECT_EQ(engine->activeScene().roots().size(), roots) << "landed and gone";
}

TEST_F(MachineTest, TheLastCoinOfALevelUpgradesPopsAndPausesThePad) {
  Play({"Machine"}, {Level(2, 6, 6, 3), Level(1, 9, 7, 0)});
  Machine& m = M(0);
  pm::Node* mesh = m.meshNode.get();
  user().Coin = 10;
  // Set to true first, so that the false found below shows the upgrade has switched it off.
  player().canPay = true;
  for (int i = 0; i < 3; ++i) m.Pay1();
  EXPECT_EQ(Record(0).level, 1);
  // The third coin meets the price of 3. The level rises and the paid amount starts again from 0.
  EXPECT_EQ(Record(0).pay, 0);
  EXPECT_EQ(user().Coin, 7);
  EXPECT_FLOAT_EQ(m.config.dealTime, 1);
  EXPECT_FLOAT_EQ(m.config.goodsMax, 9);
  EXPECT_FLOAT_EQ(mesh->localScale().x, 1.0f) << "the pop starts at full size";
  EXPECT_FALSE(player().canPay);
  EXPECT_FALSE(m.payCollider->enabled());
  auto events = Events("cooker_level");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (json{{"upgrade_level", "1"}}));
  m.Pay1();
  EXPECT_EQ(user().Coin, 7) << "nothing more at the highest level";
  Steps(1);
  EXPECT_EQ(m.levelNumLab->text(), "LV 2");
  EXPECT_EQ(m.goodNumLab->text(), "0/9");
  // The pause lasts less than half a second, after which the pad's collider is on again and the
  // mesh is back at its resting scale.
  Run(0.5);
  EXPECT_TRUE(m.payCollider->enabled());
  EXPECT_NEAR(mesh->localScale().x, Machine::kMeshScale, 1e-4);
}

TEST_F(MachineTest, FromTheThirdMapTheUpgradeMarkerWaitsForTheFirstDesk) {
  // Index 2 is the third map. Its first desk is closed in the record, and setting that flag is
  // enough to raise the marker on the next step, though this map holds no desk node.
  Play({"Machine"}, {Level(2, 6, 6, 20), Level(1, 8, 8, 0)}, 2);
  Machine& m = M(0);
  Steps(1);
  EXPECT_FLOAT_EQ(m.allUI->localPosition().y, Machine::kHiddenMarkerHeight);
  EXPECT_FALSE(m.canShowTipsUI);
  game().nowLevelData().desk[0] = true;
  Steps(1);
  EXPECT_FLOAT_EQ(m.allUI->localPosition().y, PadMarker::kShownHeight);
  EXPECT_TRUE(m.canShowTipsUI);
}

TEST_F(MachineTest, VolumesCarryTheMachinesIndexAndTheSignsItsGoods) {
  Play({"Machine", "MachineForKFC"}, {Level(2, 6, 6, 20)});
  for (int i = 0; i < 2; ++i)
    for (pm::Collider* v : {M(i).inCollider.get(), M(i).outCollider.get(), M(i).payCollider.get()})
      EXPECT_EQ(v->node()->name, std::to_string(i));
  // One sign shows the dish that comes out and the other the raw item that goes in, as sprites
  // named after the goods.
  EXPECT_EQ(M(0).headIma->sprite(), "icon:bigDumpling");
  EXPECT_EQ(M(0).rawHeadIma->sprite(), "icon:wheat");
  // The label says what the pad does.
  EXPECT_EQ(M(0).tipsUINode->tips->text, "Upgrade");
}

// ---------------------------------------------------------------- dump

TEST_F(MachineTest, TheDumpListsEveryMachineAndItsUpgradePad) {
  Play({"Machine", "MachineForKFC"}, {Level(2, 6, 6, 20), Level(1, 8, 8, 0)});
  // The long timer keeps the two raw items from cooking, so the counts in the dump are known.
  M(1).timer = 100;
  Feed(M(1), 2);
  Dishes(M(1), 1);
  // Level 1 is the last of the two, so this machine has nothing left to pay and its pad is hidden,
  // while machine 0 still owes the full 20.
  Record(1).level = 1;
  Steps(1);
  json d = pm::DumpRegistry::Build("t")["map"];
  ASSERT_EQ(d["machines"].size(), 2u);
  json k = d["machines"][1];
  EXPECT_EQ(k["index"], 1);
  EXPECT_EQ(k["kind"], "KFC_Machine");
  EXPECT_EQ(k["visible"], true);
  EXPECT_EQ(k["level"], 1);
  EXPECT_EQ(k["raw"], 2);
  EXPECT_EQ(k["out"], 1);
  EXPECT_EQ(k["dealing"], 0);
  EXPECT_NEAR(k["pos"][0].get<double>(), M(1).node()->position().x, 1e-4);
  // The pads are filtered by tag, and the matches have to come in machine order for the checks on
  // up[0] and up[1].
  std::vector<json> up;
  for (auto& p : d["pads"])
    if (p["tag"] == "MachineUp") up.push_back(p);
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[0]["index"], 0);
  EXPECT_EQ(up[0]["left"], 20);
  EXPECT_EQ(up[0]["visible"], true);
  EXPECT_EQ(up[1]["left"], 0);
  EXPECT_EQ(up[1]["visible"], false) << "at its highest level";
}

}  // namespace
