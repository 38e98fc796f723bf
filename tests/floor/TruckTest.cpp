#include <gtest/gtest.h>

#include <cmath>

#include "characters/StaffWorld.h"
#include "core/MapLevelData.h"
#include "core/TipsUI.h"
#include "core/aniState.h"
#include "platform/physics/Collider.h"

using stafftest::Floor;

// The real truck prefab on the staff floor, with small loads and a fast
// drive so that trips are short.
class TruckTest : public StaffWorld {
 protected:
  void Start(int goodMax, int goodOutMax, float speed = 40) {
    Floor f;
    f.truck = true;
    f.field = false;
    StartOn(f, {.worker = false, .waiter = false}, [&] {
      for (auto& c : game().matter->allTruckConfig) {
        c.goodMax = goodMax;
        c.goodOutMax = goodOutMax;
        c.speed = speed;
      }
    });
  }
  bool RunUntilPhase(Truck::Phase p, double seconds = 20) {
    return StepUntil([&] { return truck().phase == p; }, seconds);
  }
  size_t Load() { return truck().Goods.size(); }
  size_t Stacked() { return truck().OutGoods.size(); }
  MapData& Record() { return user().allMapLevelData[0].truck; }
};

// The stack never grows beyond goodOutMax: what does not fit leaves with the truck.
TEST_F(TruckTest, UnloadsUpToTheLargestStackAndTakesTheRestAway) {
  struct Case {
    int before, unloaded, takenAway;
  } cases[] = {{0, 5, 0}, {5, 3, 2}, {8, 0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " on the stack");
    SetUp();
    Start(5, 8);
    StackOnTruck(c.before);
    ASSERT_TRUE(RunUntilPhase(Truck::Phase::drivingOut));
    EXPECT_EQ(Stacked(), static_cast<size_t>(c.before + c.unloaded));
    EXPECT_EQ(Load(), static_cast<size_t>(c.takenAway));
    TearDown();
  }
}

TEST_F(TruckTest, TwoTripsFillTheStackFiveThenThree) {
  Start(5, 8);
  ASSERT_TRUE(RunUntilPhase(Truck::Phase::drivingOut));
  EXPECT_EQ(Stacked(), 5u);
  ASSERT_TRUE(RunUntilPhase(Truck::Phase::opening));
  ASSERT_TRUE(RunUntilPhase(Truck::Phase::drivingOut));
  EXPECT_EQ(Stacked(), 8u);
  EXPECT_EQ(Load(), 2u);
}

// A new load is made only when the truck is back at its start, after it
// has unloaded and closed.
TEST_F(TruckTest, TheNextTripStartsOnlyBackAtTheStart) {
  Start(3, 20);
  std::vector<Truck::Phase> seen{truck().phase};
  pm::Vector3 start = truck().carStartPos->position();
  bool freshLoadAway = false;
  size_t lastLoad = Load();
  ASSERT_TRUE(StepUntil(
      [&] {
        if (truck().phase != seen.back()) seen.push_back(truck().phase);
        if (Load() > lastLoad && pm::Vec::Distance(truck().carNode->position(), start) > 0.01f) freshLoadAway = true;
        lastLoad = Load();
        return seen.size() >= 6 && truck().phase == Truck::Phase::drivingIn;
      },
      30));
  using P = Truck::Phase;
  EXPECT_EQ(seen, (std::vector<P>{P::drivingIn, P::opening, P::unloading, P::closing, P::drivingOut, P::drivingIn}));
  EXPECT_FALSE(freshLoadAway);
  EXPECT_EQ(Stacked(), 3u);
}

TEST_F(TruckTest, CarriersTakeFromTheTopOfTheStack) {
  Start(5, 8);
  EXPECT_EQ(truck().TakeOne(), nullptr);
  StackOnTruck(3);
  Goods* top = truck().OutGoods.back().get();
  EXPECT_EQ(truck().TakeOne(), top);
  EXPECT_EQ(Stacked(), 2u);
  EXPECT_EQ(truck().OutGoods[1]->node()->position(), truck().StackPoint(1));
}

TEST_F(TruckTest, StackLayersRiseEveryFullRowOfSlots) {
  Start(5, 20);
  size_t k = truck().allOutGoodsPos.size();
  ASSERT_GT(k, 1u);
  EXPECT_FLOAT_EQ(truck().StackPoint(0).y, 0);
  EXPECT_FLOAT_EQ(truck().StackPoint(k - 1).y, 0);
  EXPECT_FLOAT_EQ(truck().StackPoint(k).y, Truck::kLayerHeight);
  EXPECT_FLOAT_EQ(truck().StackPoint(k).x, truck().StackPoint(0).x);
}

// An upgrade sends the truck back to its start with the new level's load and
// look, whatever it was doing; the stack stays.
TEST_F(TruckTest, AnUpgradeRestartsTheTripAndKeepsTheStack) {
  for (Truck::Phase when : {Truck::Phase::drivingIn, Truck::Phase::unloading}) {
    SCOPED_TRACE(static_cast<int>(when));
    SetUp();
    Start(4, 30, 8);
    for (auto& c : game().matter->allTruckConfig) c.goodMax = 4;
    game().matter->allTruckConfig[1].goodMax = 7;
    StackOnTruck(2);
    ASSERT_TRUE(RunUntilPhase(when));
    if (when == Truck::Phase::unloading) Steps(5);  // an item in the air
    Record().pay = game().matter->allTruckConfig[0].upPay - 1;
    size_t stacked = Stacked();
    truck().PayStart();
    truck().Pay1();
    ASSERT_EQ(Record().level, 1);
    EXPECT_EQ(truck().carNode->position(), truck().carStartPos->position());
    EXPECT_EQ(Load(), 7u);
    EXPECT_EQ(truck().phase, Truck::Phase::drivingIn);
    EXPECT_FALSE(truck().allSkin[0].allNode[0]->activeSelf());
    EXPECT_TRUE(truck().allSkin[1].allNode[0]->activeSelf());
    Run(0.7);  // an item that was in the air lands nowhere
    EXPECT_EQ(Stacked(), stacked);
    // The door is shut again before the truck is back in view.
    EXPECT_EQ(truck().phase, Truck::Phase::drivingIn);
    pm::Node* door = truck().carAni->node()->Find("Door");
    EXPECT_LT(std::abs(pm::Quat::Angle(door->localRotation(), pm::Quat::Identity())), 1.0f);
    ASSERT_TRUE(RunUntilPhase(Truck::Phase::drivingOut));
    EXPECT_EQ(Stacked(), stacked + 7);
    TearDown();
  }
}

TEST_F(TruckTest, TheLabelShrinksOverSixUnitsAndStaysAtTheTopLevel) {
  // Half way out the label is shown at half way between its smallest and full size.
  const float half = TipsUI::ShownScale(0.5f), quarter = TipsUI::ShownScale(0.25f);
  struct Case {
    float away;
    float scale;
    bool top;
  } cases[] = {{3, half, false}, {4.5f, quarter, false}, {6.5f, 0, false}, {3, half, true}};
  Start(5, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.away << " units away");
    Record().level = c.top ? static_cast<int>(game().matter->allTruckConfig.size()) - 1 : 0;
    // On the floor, `away` from the label's anchor above the pad.
    pm::Vector3 tip = truck().TipNode->position();
    float across = std::sqrt(c.away * c.away - tip.y * tip.y);
    player().node()->SetPosition({tip.x + across, 0, tip.z});
    Run(0.05);
    EXPECT_NEAR(truck().tipsUINode->node()->localScale().x, c.scale, 0.02f);
  }
}

TEST_F(TruckTest, AtTheTopLevelThePadShowsMaxAndTakesNothing) {
  Start(5, 8);
  Record().level = static_cast<int>(game().matter->allTruckConfig.size()) - 1;
  Steps(1);
  ExpectTopLevelPad(truck(), truck().isMax, truck().maxNode.get(), truck().canUpNode.get());
}

TEST_F(TruckTest, AWorkerTakesFromTheStackWhenAMachineWantsItsGoods) {
  Floor f;
  f.truck = true;
  f.field = false;
  StartOn(f, {.worker = true, .waiter = false});
  StackOnTruck(3);
  EXPECT_EQ(worker().FindTargetGood(), truck().AIPos.get());
  ASSERT_TRUE(
      StepUntil([&] { return machine(0).rawGoods.size() + machine(0).dealing + machine(0).outGoods.size() >= 1; }, 60));
}

// The shipped truck: a load slot for the largest load, a look for every
// level, and the workers' spot inside the stack's volume.
TEST_F(TruckTest, TheShippedTruckFitsEveryLevel) {
  Floor f;
  f.truck = true;
  StartOn(f, {});
  const auto& levels = game().matter->allTruckConfig;
  int largest = 0;
  for (const auto& c : levels) largest = std::max(largest, c.goodMax);
  EXPECT_GE(truck().allGoodsPos.size(), static_cast<size_t>(largest));
  EXPECT_EQ(truck().allSkin.size(), levels.size());
  for (const auto& look : truck().allSkin) EXPECT_FALSE(look.allNode.empty());
  pm::Node* spot = truck().AIPos.get();
  auto* volume = spot->parent()->GetComponent<pm::Collider>();
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->node()->tag, "Truck");
  const pm::Aabb& box = volume->bounds();
  pm::Vector3 at = spot->position() + pm::Vector3(0, 0.5f, 0);
  EXPECT_TRUE(glm::all(glm::greaterThanEqual(at, box.min)) && glm::all(glm::lessThanEqual(at, box.max)));
}
