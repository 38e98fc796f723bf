#include <gtest/gtest.h>

#include "floor/CoinPiles.h"
#include "floor/DeskWorld.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/nav/NavSystem.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Analytics.h"

namespace {

using nlohmann::json;

// The shipped first map with its first machine and first desk paid for.
class FirstMapDesksTest : public DeskWorld {
 protected:
  void SetUp() override {
    DeskWorld::SetUp();
    StartGame([this] {
      const Matter& matter = *game().matter;
      MapLevelData& L = user().allMapLevelData[0];
      // The paid amount is taken from CheckUnlockPay, not written as a number, so the fixture
      // follows the shipped prices.
      L.unlockData.allMachineUnlockPay[0] = matter.CheckUnlockPay(0, UnlockKind::Machine, 0);
      L.unlockData.allDeskUnlockPay[0] = matter.CheckUnlockPay(0, UnlockKind::Desk, 0);
      L.machine1.isUnlock = true;
      L.desk[0] = true;
    });
  }
  GiveCoin* StartingPile() {
    // The starting pile is told from other piles only by lying within 0.01 of the map's giveCoin
    // marker. Null means there is no pile there.
    for (GiveCoin* p : CoinPiles::Of(*map().node()).piles())
      if (pm::Vec::Distance(p->node()->position(), map().giveCoin->position()) < 0.01f) return p;
    return nullptr;
  }
  void Carry(AllGoodsKind kind) {
    Goods* g = MakeGoods(kind);
    g->node()->SetParent(player().takingGoodsNode.get(), false);
    player().takingGoods.push_back(pm::Handle<Goods>::From(g));
  }
  void Reload() {
    engine->scenes().LoadSceneNow("Game");
    Run(0.1);
  }
};

TEST_F(FirstMapDesksTest, TheStartingPileIsCreditedOnceAndNotPlacedAgain) {
  GiveCoin* pile = StartingPile();
  ASSERT_NE(pile, nullptr);
  int value = game().matter->allMap[0].giveCoin;
  EXPECT_EQ(pile->coinNum, value);
  // One coin is shown for every two of value, rounded down, so a pile worth 25 would show 12.
  EXPECT_EQ(static_cast<int>(pile->allCoin.size()), value / 2);
  int before = user().Coin;
  player().node()->SetPosition(map().giveCoin->position());
  Run(1.0);
  EXPECT_EQ(user().Coin, before + value);
  EXPECT_TRUE(user().allMapLevelData[0].takedMoney);
  Run(3.0);  // standing on it the whole time
  EXPECT_EQ(user().Coin, before + value);
  EXPECT_EQ(StartingPile(), nullptr);
  // takedMoney is now set in the record, which must keep the pile away when the map is made again.
  Reload();
  EXPECT_EQ(StartingPile(), nullptr);
  EXPECT_TRUE(CoinPiles::Of(*map().node()).piles().empty());
}

// Collecting a gift sets the same takedMoney flag, but the flag matters only when the map is next
// made. The starting pile already lying there stays and still pays, so both amounts are credited
// before the reload removes it.
TEST_F(FirstMapDesksTest, AGiftCollectedFirstMarksTheStartingPileWhichStaysForThisVisit) {
  pm::Node* gift = game().matter->giveCoin.Instantiate(map().node());
  gift->SetPosition(map().PlayerPos->position());
  gift->GetComponent<GiveCoin>()->SetState(50);
  int before = user().Coin;
  Run(1.0);  // the avatar stands on its spawn point
  EXPECT_EQ(user().Coin, before + 50);
  EXPECT_TRUE(user().allMapLevelData[0].takedMoney);
  ASSERT_NE(StartingPile(), nullptr);
  player().node()->SetPosition(map().giveCoin->position());
  Run(1.0);
  EXPECT_EQ(user().Coin, before + 50 + game().matter->allMap[0].giveCoin);
  Reload();
  EXPECT_EQ(StartingPile(), nullptr);
}

TEST_F(FirstMapDesksTest, AnOpenedDeskStandsInTheWayOnceItHasRisen) {
  // Open before this scene: in the way from the first display on.
  ASSERT_TRUE(StepUntil([&] { return desk().node()->activeInHierarchy(); }, 1));
  const pm::NavGrid* grid = pm::NavSystem::Get().grid();
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->OnWalkable(desk().node()->position()));
  EXPECT_TRUE(grid->OnWalkable(desk().allSitEatPos[0].SitPos->position()));
  // Opened now: walkable while it rises, in the way once it is up.
  Desk& next = *map().desks.at(1);
  user().allMapLevelData[0].unlockData.allDeskUnlockPay[1] = game().matter->CheckUnlockPay(0, UnlockKind::Desk, 1);
  map().SetAllUnlockState();
  ASSERT_TRUE(next.node()->activeSelf());
  pm::Vector3 table = next.node()->position();
  grid = pm::NavSystem::Get().grid();
  EXPECT_TRUE(grid->OnWalkable(table)) << "baked while the desk was hidden";
  Run(Map::kRiseTime + 0.1);
  grid = pm::NavSystem::Get().grid();
  EXPECT_FALSE(grid->OnWalkable(table));
  EXPECT_TRUE(grid->OnWalkable(next.allSitEatPos[0].SitPos->position()));
}

// The rise, its effect, the tutorial's slot and the "Build_Table_N" event
// belong to a desk's opening: at a later scene start an open desk simply
// stands there.
TEST_F(FirstMapDesksTest, ADeskOpenedBeforeTheSceneStandsWithoutRisingOrEvent) {
  auto& events = static_cast<pm::MemoryAnalyticsSink&>(*pm::Services::Get().analytics).events;
  auto tables = [&events] {
    return std::count_if(events.begin(), events.end(),
                         [](const auto& e) { return e.event == "teach" && e.params["event"] == "Build_Table_1"; });
  };
  int calls = 0;
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit == 0 ? "the first scene" : "a later scene");
    game().Teach_3_Call = [&calls] { ++calls; };
    if (visit > 0) Reload();
    ASSERT_TRUE(desk().node()->activeInHierarchy());
    EXPECT_FLOAT_EQ(desk().node()->localPosition().y, 0);
    EXPECT_FALSE(desk().eff->isPlaying());
    EXPECT_EQ(tables(), 0);
    EXPECT_EQ(calls, 0);
  }
}

// Guests walk in through the front door, sit at the first desk and order big
// dumplings; the avatar brings wheat to the machine, takes the dumplings it
// cooks and serves them; the guests eat, leave their bill and walk out, and
// the avatar standing at the desk collects it.
TEST_F(FirstMapDesksTest, GuestsEatWhatTheMachineCooksAndTheAvatarCollectsTheBill) {
  Desk& d = desk();
  Machine& kitchen = *map().machines[0];
  ASSERT_TRUE(StepUntil([&] { return d.node()->activeInHierarchy(); }, 1)) << "the first desk is open";
  ASSERT_TRUE(StepUntil([&] { return d.state == DeskState::eatting; }, 30)) << "the guests never sat down";
  ASSERT_EQ(d.nowDeal->allOrder.size(), 1u);
  EXPECT_EQ(d.nowDeal->allOrder[0].kind, kitchen.outKind);
  int dishes = d.nowDeal->allOrder[0].num;
  int bill = d.nowDeal->payNum;
  EXPECT_EQ(bill, dishes * SellNum(kitchen.outKind));
  // The order, the bill and the guests are copied now, before the meal goes on and the deal
  // changes. The handles turn false once the guests are destroyed, which the last check waits for.
  std::vector<pm::Handle<NPC>> guests = d.nowDeal->allNPC;
  // Wheat for the machine, and an orange nobody asks for.
  Carry(AllGoodsKind::Orange);
  // One wheat makes one dumpling. For an order of 2 the avatar carries 3 items with the orange, is
  // left with 1 at the machine and has 3 again after the output side.
  for (int i = 0; i < dishes; ++i) Carry(kitchen.rawKind);
  player().node()->SetPosition(kitchen.inCollider->node()->position());
  ASSERT_TRUE(StepUntil([&] { return Stack().size() == 1; }, 10)) << "the machine took no wheat";
  ASSERT_TRUE(StepUntil([&] { return static_cast<int>(kitchen.outGoods.size()) >= dishes; }, 30)) << "nothing cooked";
  player().node()->SetPosition(kitchen.outCollider->node()->position());
  ASSERT_TRUE(StepUntil([&] { return static_cast<int>(Stack().size()) == dishes + 1; }, 10)) << "no dish taken";
  int before = user().Coin;
  player().node()->SetPosition(d.AIPos->position());
  ASSERT_TRUE(StepUntil([&] { return user().Coin > before; }, 30)) << "the bill was not laid or not collected";
  EXPECT_EQ(Stack(), std::vector<AllGoodsKind>{AllGoodsKind::Orange});
  EXPECT_EQ(user().Coin, before + bill);
  // Standing at the desk for longer shows that the bill is not credited twice.
  Run(3);
  EXPECT_EQ(user().Coin, before + bill);
  // The guests left through the door.
  ASSERT_TRUE(
      StepUntil([&] { return std::none_of(guests.begin(), guests.end(), [](auto& h) { return bool(h); }); }, 30));
}

}  // namespace
