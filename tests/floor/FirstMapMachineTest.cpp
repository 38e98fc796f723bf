#include <gtest/gtest.h>

#include "core/SceneWorld.h"
#include "floor/Machine.h"
#include "floor/Unlock.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/render/TextMesh.h"

namespace {

using nlohmann::json;

// The shipped first map on a fresh save: the avatar pays for the big
// dumpling machine, brings it wheat and takes the dumplings, all through
// the trigger volumes as a player would.
class FirstMapMachineTest : public SceneWorld {
 protected:
  void SetUp() override {
    SceneWorld::SetUp();
    StartGame();
    Run(5);  // past the camera introduction
  }
  Machine& machine() { return *map().machines.at(0); }
  Unlock& pad() { return *map().machinesUnlock.at(0); }
  // The avatar stands at `at` (on the floor), hands off the joystick.
  void StandAt(const pm::Vector3& at) {
    player().SetCanMove(false);
    player().node()->SetPosition({at.x, 0, at.z});
  }
  void Carry(AllGoodsKind kind, int n) {
    for (int i = 0; i < n; ++i) {
      Goods* g = MakeGoods(kind);
      g->node()->SetParent(player().takingGoodsNode.get(), false);
      player().takingGoods.push_back(pm::Handle<Goods>::From(g));
    }
    player().SetAllGoodPos();
  }
  json Dumped() { return pm::DumpRegistry::Build("test")["map"]["machines"].at(0); }
};

TEST_F(FirstMapMachineTest, PayThePadBringWheatTakeDumplings) {
  ASSERT_FALSE(machine().node()->activeSelf());
  ASSERT_TRUE(pad().node()->activeSelf());
  EXPECT_EQ(Dumped()["visible"], false);
  int price = pad().Left();
  ASSERT_GE(price, 10);
  ASSERT_LE(price, 20);
  user().Coin = price;
  StandAt(pad().node()->position());
  Run(4);
  EXPECT_EQ(user().Coin, 0);
  EXPECT_TRUE(machine().node()->activeSelf());
  EXPECT_FALSE(pad().node()->activeSelf());
  EXPECT_TRUE(user().allMapLevelData[0].machine1.isUnlock);
  // The next pad of the reveal order, the first desk's, is offered.
  EXPECT_TRUE(map().desksUnlock.at(0)->node()->activeSelf());

  // Wheat, one item per exchange tick, onto the input stack.
  Carry(AllGoodsKind::wheat, 4);
  Carry(AllGoodsKind::chicken, 1);
  StandAt(machine().AIGoodPos->position());
  Run(1.2);
  EXPECT_EQ(Stack(), std::vector<AllGoodsKind>{AllGoodsKind::chicken}) << "only the machine's raw kind goes in";
  json given = Dumped();
  EXPECT_EQ(given["raw"].get<int>() + given["dealing"].get<int>() + given["out"].get<int>(), 4);

  // One period (1.5 s + dealTime) at most before the first starts, and one per dumpling.
  const MachineConfig& c = game().matter->bigDumpling_MachineConfig[0];
  Run(4 * (1.5 + c.dealTime) + 0.5);
  json cooked = Dumped();
  EXPECT_GE(cooked["out"].get<int>(), 3);
  EXPECT_EQ(cooked["raw"].get<int>() + cooked["dealing"].get<int>() + cooked["out"].get<int>(), 4);

  StandAt(machine().AIOutGoodPos->position());
  Run(1.0);
  std::vector<AllGoodsKind> stack = Stack();
  ASSERT_GE(stack.size(), 3u);
  EXPECT_EQ(stack[0], AllGoodsKind::chicken);
  for (size_t i = 1; i < stack.size(); ++i) EXPECT_EQ(stack[i], AllGoodsKind::bigDumpling);
  EXPECT_EQ(Dumped()["out"], 0);
}

TEST_F(FirstMapMachineTest, StandingOnTheUpgradePadRaisesTheMachineToItsFirstMapTop) {
  // The tutorial keeps the upgrade closed until its last step raises the marker.
  machine().SetUpUIState(true);
  user().allMapLevelData[0].unlockData.allMachineUnlockPay[0] = pad().Price();
  map().SetAllUnlockState();
  Run(0.5);
  ASSERT_TRUE(machine().node()->activeSelf());
  user().Coin = 100;
  StandAt(machine().payCollider->node()->position());
  Run(6);
  EXPECT_EQ(user().allMapLevelData[0].machine1.level, 1);
  EXPECT_EQ(user().Coin, 100 - game().matter->bigDumpling_MachineConfig[0].upPay) << "nothing paid beyond level 1";
  EXPECT_EQ(machine().levelNumLab->text(), "LV 2");
  EXPECT_TRUE(machine().maxNode->activeSelf());
  json pads = pm::DumpRegistry::Build("test")["map"]["pads"];
  for (const auto& p : pads)
    if (p["tag"] == "MachineUp") EXPECT_EQ(p["visible"], false);
}

}  // namespace
