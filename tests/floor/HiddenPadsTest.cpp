#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/SceneWorld.h"
#include "farms/Farm.h"
#include "floor/Machine.h"
#include "floor/Unlock.h"
#include "floor/Waiter.h"
#include "floor/Worker.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/physics/Collider.h"

namespace {

using nlohmann::json;

// The shipped second map while its first steps keep the pads down (the
// cooker, the first three desks and the worker bought, the second machine
// not yet): the avatar, with coins to spare, stands on every pad the tutorial
// hid, of every kind, and keeps its coins; once the pads come back the same
// spots take coins.
class HiddenPadsTest : public SceneWorld {
 protected:
  static constexpr int kCoins = 200;

  void StartSecondMap(int coins) {
    StartGame([this, coins] {
      const Matter& m = *game().matter;
      user().NowLevel = 1;
      MapLevelData& L = user().allMapLevelData[1];
      L.takedMoney = true;
      L.unlockData.allMachineUnlockPay[0] = m.CheckUnlockPay(1, UnlockKind::Machine, 0);
      for (int d = 0; d < 3; ++d) L.unlockData.allDeskUnlockPay[d] = m.CheckUnlockPay(1, UnlockKind::Desk, d);
      L.unlockData.workerUnlockPay = m.CheckUnlockPay(1, UnlockKind::Worker, 0);
      user().Coin = coins;
    });
    Run(4);  // past the tutorial's check, which lowers the pads
    player().SetCanMove(false);
  }

  struct Pad {
    std::string what;
    const char* tag;  // as the dump lists it
    json kind, index;
    pm::Collider* volume;
  };
  std::vector<Pad> Pads() {
    Map& m = map();
    std::vector<Pad> pads = {
        {"the avatar upgrade pad", "PlayerUp", nullptr, nullptr, m.payCollider.get()},
        {"the next-map pad", "NextLevel", nullptr, nullptr, m.allNextLevelNode->GetComponent<pm::Collider>()},
        {"the cooker's upgrade pad", "MachineUp", EnumName(m.machines[0]->machineKind), 0,
         m.machines[0]->payCollider.get()},
        {"the worker's upgrade pad", "WorkerUp", nullptr, 0, m.workers[0]->payCollider.get()},
        {"the waiter's unlock pad", "Unlock", "Waiter", 0, m.waitersUnlock[0]->node()->GetComponent<pm::Collider>()},
    };
    for (size_t i = 0; i < m.farms.size(); ++i)
      pads.push_back({"farm " + std::to_string(i) + "'s upgrade pad", "FarmUp", EnumName(m.farms[i]->farmKind),
                      static_cast<int>(i), m.farms[i]->payCollider.get()});
    return pads;
  }
  // Stands on the pad's spot (on the floor, where it shows when it is up)
  // for `seconds`, then walks off; the coins it took.
  int StandOn(const Pad& pad, double seconds) {
    int before = user().Coin;
    pm::Vector3 at = pad.volume->node()->position();
    player().node()->SetPosition({at.x, 0, at.z});
    Run(seconds);
    player().node()->SetPosition(map().PlayerPos->position());
    Run(0.6);
    return before - user().Coin;
  }
  json Dumped(const Pad& pad) {
    json dump = pm::DumpRegistry::Build("test");
    for (const json& p : dump["map"]["pads"])
      if (p["tag"] == pad.tag && p["kind"] == pad.kind && p["index"] == pad.index) return p;
    return nullptr;
  }
};

TEST_F(HiddenPadsTest, NoHiddenPadOfAnyKindTakesCoinsAndEachTakesThemOnceShown) {
  StartSecondMap(kCoins);
  ASSERT_FALSE(user().allMapLevelData[1].machine2.isUnlock);
  std::vector<Pad> pads = Pads();
  ASSERT_GE(pads.size(), 7u);
  for (const Pad& pad : pads) {
    SCOPED_TRACE(pad.what);
    ASSERT_NE(pad.volume, nullptr);
    EXPECT_EQ(StandOn(pad, 4), 0);
    EXPECT_EQ(Dumped(pad)["visible"], false) << "the dump and the bot see it hidden";
  }
  EXPECT_EQ(user().Coin, kCoins);
  EXPECT_EQ(user().PlayerData.level + user().PlayerData.pay, 0);
  EXPECT_EQ(user().allMapLevelData[1].payNum, 0);

  gm().ShowSome();
  for (const Pad& pad : pads) {
    SCOPED_TRACE(pad.what);
    EXPECT_EQ(Dumped(pad)["visible"], true);
    EXPECT_GT(StandOn(pad, 2), 0) << "the avatar stood on the pad";
  }
}

// The second machine brings the pads back however it came to open: without
// its hint (fewer than 10 coins all along), or after its hint, which fired
// before the tutorial's check cleared its slot.
TEST_F(HiddenPadsTest, TheSecondMachineBringsThePadsBackWhetherOrNotItsHintRan) {
  for (int coins : {5, kCoins}) {
    SCOPED_TRACE(std::to_string(coins) + " coins");
    SetUp();
    StartSecondMap(coins);
    for (const Pad& pad : Pads()) ASSERT_EQ(Dumped(pad)["visible"], false) << pad.what;
    MapLevelData& L = user().allMapLevelData[1];
    L.unlockData.allMachineUnlockPay[1] = game().matter->CheckUnlockPay(1, UnlockKind::Machine, 1);
    map().SetAllUnlockState();
    Steps(2);
    ASSERT_TRUE(L.machine2.isUnlock);
    for (const Pad& pad : Pads()) EXPECT_EQ(Dumped(pad)["visible"], true) << pad.what;
    TearDown();
  }
}

}  // namespace
