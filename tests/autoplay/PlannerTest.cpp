#include <gtest/gtest.h>

#include "core/SceneWorld.h"
#include "farms/Farm.h"
#include "farms/FarmItem.h"
#include "floor/CoinPiles.h"
#include "floor/Desk.h"
#include "floor/GiveCoin.h"
#include "floor/StationsMap.h"
#include "floor/Unlock.h"
#include "game/GameManager.h"
#include "headless/autoplay/Planner.h"
#include "meta/TeachManager.h"
#include "platform/physics/Collider.h"

namespace {

using panmire::BotJob;
using panmire::BotTask;
using panmire::BotView;
using panmire::Planner;

// The tutorial as the planner sees it: only where its arrow points.
class ArrowOnly : public TeachManager {
 public:
  void CheckTeachState() override {}
  void TakeFreeCoin() override {}
  void BuyableTeach(Map&) override {}
  void CheckThrow(Map&) override {}
};

float FlatDistance(const pm::Vector3& a, const pm::Vector3& b) {
  return glm::length(pm::Vector2(a.x - b.x, a.z - b.z));
}

class PlannerTest : public SceneWorld {
 protected:
  void SetUp() override {
    SceneWorld::SetUp();
    StartGame();
    Run(3);  // the map has shown its first pads
    pm::Node* n = engine->activeScene().CreateNode("Tutorial");
    arrow = n->AddComponent<ArrowOnly>();
    game().teachManager = pm::Handle<TeachManager>::From(arrow);
  }
  ArrowOnly* arrow = nullptr;
  Planner planner;
};

}  // namespace

TEST_F(PlannerTest, TheTutorialsArrowComesFirstAndSaysHowToGoThere) {
  Unlock* pad = map().machinesUnlock.at(0).get();
  ASSERT_NE(pad, nullptr);
  FarmItem* crop = map().farms.at(0)->allGoods.at(0).get();
  ASSERT_NE(crop, nullptr);
  pm::Node* tourSpot = engine->activeScene().CreateNode("CameraSpot");
  tourSpot->SetPosition({40, 0, 40});
  const pm::Vector3 standing = player().node()->position();
  const pm::Aabb& box = pad->node()->GetComponent<pm::Collider>()->bounds();
  struct Case {
    const char* what;
    pm::Node* target;
    bool touring;
    pm::Vector3 goal;
    bool walkInto;
  } cases[] = {
      {"a pad: stand in its volume", pad->node(), false, (box.min + box.max) * 0.5f, false},
      {"a crop: walk into it", crop->node(), false, crop->node()->position(), true},
      {"the camera tour: wait where the avatar is", tourSpot, true, standing, false},
      {"nothing to stand in: go and look", tourSpot, false, tourSpot->position(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameManager::Get()->lookPlayer = !c.touring;
    arrow->PlayerTargetPos = c.target->handle();
    BotTask t = planner.Next(BotView::Now());
    EXPECT_EQ(t.job, BotJob::Guide);
    EXPECT_EQ(t.target.get(), c.target);
    EXPECT_LT(FlatDistance(t.goal, c.goal), 0.01f);
    EXPECT_EQ(t.walkInto, c.walkInto);
    EXPECT_FALSE(planner.Finished(t, BotView::Now()));
    // Another target, or none, ends the guided walk.
    arrow->PlayerTargetPos = tourSpot == c.target ? pad->node()->handle() : tourSpot->handle();
    EXPECT_TRUE(planner.Finished(t, BotView::Now()));
  }
  GameManager::Get()->lookPlayer = true;
  // A target the bot has been to without the tutorial moving on (nothing to
  // stand in) is left: it plays on until the arrow points elsewhere.
  arrow->PlayerTargetPos = tourSpot->handle();
  BotTask looked = planner.Next(BotView::Now());
  ASSERT_EQ(looked.job, BotJob::Guide);
  planner.PassGuide(looked);
  EXPECT_NE(planner.Next(BotView::Now()).job, BotJob::Guide);
  arrow->PlayerTargetPos = pad->node()->handle();
  EXPECT_EQ(planner.Next(BotView::Now()).job, BotJob::Guide);
  // Without guidance the bot plays on its own; an arrow that appears ends its job at once.
  arrow->PlayerTargetPos = {};
  BotTask own = planner.Next(BotView::Now());
  EXPECT_NE(own.job, BotJob::Guide);
  ASSERT_FALSE(planner.Finished(own, BotView::Now())) << panmire::BotJobName(own.job);
  arrow->PlayerTargetPos = crop->node()->handle();
  EXPECT_TRUE(planner.Finished(own, BotView::Now()));
}

TEST_F(PlannerTest, TheNextRevealPadIsPaidOnlyOnceTheCoinsCoverIt) {
  const Unlock* first = Planner::NextRevealPad(BotView::Now());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, map().machinesUnlock.at(0).get());
  // Collect the starting pile first (it lies on the floor), then pay.
  BotTask t = planner.Next(BotView::Now());
  EXPECT_EQ(t.job, BotJob::CollectPile);
  for (auto* pile : CoinPiles::Of(*map().node()).piles()) pile->canTake = false;
  user().Coin = first->Left() - 1;
  t = planner.Next(BotView::Now());
  EXPECT_NE(t.job, BotJob::Pay) << panmire::BotJobName(t.job);
  user().Coin = first->Left();
  t = planner.Next(BotView::Now());
  EXPECT_EQ(t.job, BotJob::Pay);
  EXPECT_EQ(t.target.get(), first->node());
}

namespace {

// The stations map with both desks open and the first machine next in the
// reveal sequence; the worker's and waiter's pads show from the start.
class HirePlannerTest : public SceneWorld {
 protected:
  void SetUp() override {
    SceneWorld::SetUp();
    StartGame([this] {
      UseMap(0, StationsMap(0));
      PriceStationsMap(*game().matter, 0);
      auto& m = game().matter->allMap[0];
      m.unlockData.allDeskUnlockPay = {5, 5, -1, -1, -1, -1, -1, -1};
      m.unlockConfig.config = {{UnlockKind::Desk, 0}, {UnlockKind::Desk, 1}, {UnlockKind::Machine, 0}};
      MapLevelData& L = user().allMapLevelData[0];
      L.desk[0] = L.desk[1] = true;
      L.unlockData.allDeskUnlockPay[0] = L.unlockData.allDeskUnlockPay[1] = 5;
    });
    Run(0.1);
  }
  Unlock& Pad(const char* name) { return *map().node()->Find(name)->GetComponent<Unlock>(); }
  void Waiting(Desk& d) {
    d.nowDeal = std::make_shared<PartNPCData>();
    d.nowDeal->allOrder = {{AllGoodsKind::bigDumpling, 2}};
    d.state = DeskState::eatting;
  }
  Planner planner;
};

}  // namespace

// One desk waiting: the next pad of the sequence; two: a hand first, and
// saved for when the coins only cover the machine.
TEST_F(HirePlannerTest, StaffComeBeforeTheNextPadOnceTwoDesksWait) {
  ASSERT_EQ(Planner::NextRevealPad(BotView::Now()), &Pad("M0Pad"));
  for (auto* pile : CoinPiles::Of(*map().node()).piles()) pile->canTake = false;
  user().Coin = 25;
  Waiting(*map().desks.at(0));
  BotTask t = planner.Next(BotView::Now());
  ASSERT_EQ(t.job, BotJob::Pay) << panmire::BotJobName(t.job);
  EXPECT_EQ(t.target.get(), Pad("M0Pad").node());
  Waiting(*map().desks.at(1));
  t = planner.Next(BotView::Now());
  ASSERT_EQ(t.job, BotJob::Pay) << panmire::BotJobName(t.job);
  EXPECT_EQ(t.target.get(), Pad("W0Pad").node());
  user().Coin = 15;  // the machine's 10, not the worker's 20
  EXPECT_NE(planner.Next(BotView::Now()).job, BotJob::Pay);
}
