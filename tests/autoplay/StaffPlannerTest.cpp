#include <gtest/gtest.h>

#include "characters/StaffWorld.h"
#include "core/Goods.h"
#include "farms/FarmForCow.h"
#include "headless/autoplay/Planner.h"
#include "platform/physics/Collider.h"

using panmire::BotJob;
using panmire::BotTask;
using panmire::BotView;
using panmire::Planner;
using stafftest::Floor;

// The bot on the staff floor: the truck's stack as a source, and the truck's
// and the staff's pads among the upgrades it buys.
class StaffPlannerTest : public StaffWorld {
 protected:
  Planner planner;
};

TEST_F(StaffPlannerTest, TheTrucksStackIsTakenFromWhileAMachineIsShortOfItsGoods) {
  Floor f;
  f.truck = true;
  f.field = false;
  StartOn(f, {.worker = false, .waiter = false});
  StackOnTruck(3);
  BotTask t = planner.Next(BotView::Now());
  ASSERT_EQ(t.job, BotJob::TakeFromTruck) << panmire::BotJobName(t.job);
  EXPECT_EQ(t.target.get(), truck().node());
  EXPECT_EQ(t.goal, truck().AIPos->position());
  EXPECT_FALSE(t.walkInto);
  EXPECT_FALSE(planner.Finished(t, BotView::Now()));
  // Once the machine has all it holds, the stack is no longer worth a trip.
  Fill(machine(0));
  EXPECT_TRUE(planner.Finished(t, BotView::Now()));
  EXPECT_NE(planner.Next(BotView::Now()).job, BotJob::TakeFromTruck);
}

TEST_F(StaffPlannerTest, AnEmptyTruckStackIsNoSource) {
  Floor f;
  f.truck = true;
  f.field = false;
  StartOn(f, {.worker = false, .waiter = false});
  EXPECT_NE(planner.Next(BotView::Now()).job, BotJob::TakeFromTruck);
}

// Milk waiting on a pasture's tray is fetched while a machine wants milk
// (otherwise the tray fills, the cows stop and their feed is never eaten).
TEST_F(StaffPlannerTest, ThePasturesMilkIsTakenOnlyWhileAMachineWantsMilk) {
  struct Case {
    const char* rawKind;
    bool fetches;
  } cases[] = {{"Milk", true}, {"wheat", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rawKind);
    SetUp();
    Floor f;
    f.field = false;
    f.cows = true;
    f.rawKinds = {c.rawKind};
    StartOn(f, {.worker = false, .waiter = false});
    auto& cows = dynamic_cast<FarmForCow&>(*map().farms.at(0));
    cows.outGoods.push_back(pm::Handle<Goods>::From(MakeGoods(AllGoodsKind::Milk)));
    BotTask t = planner.Next(BotView::Now());
    EXPECT_EQ(t.job == BotJob::TakeMilk, c.fetches) << panmire::BotJobName(t.job);
    if (c.fetches) {
      EXPECT_EQ(t.target.get(), cows.node());
      EXPECT_EQ(t.goal, cows.AIOutGoodPos->position());
      EXPECT_FALSE(t.walkInto);
      EXPECT_FALSE(planner.Finished(t, BotView::Now()));
      // Taken: nothing left to stand there for.
      cows.TakeOne();
      EXPECT_TRUE(planner.Finished(t, BotView::Now()));
    }
    TearDown();
  }
}

// A full stack nothing can be done with now: dishes nobody orders any more
// go into the bin (they would block the avatar), raw goods wait for their
// station to make room.
TEST_F(StaffPlannerTest, AFullStackOfDishesNobodyWantsIsThrownAway) {
  struct Case {
    const char* what;
    AllGoodsKind carried;
    bool thrown;
  } cases[] = {{"dishes no desk wants", AllGoodsKind::bigDumpling, true},
               {"raw goods for a full machine", AllGoodsKind::wheat, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Floor f;
    f.field = false;
    f.desks = 1;
    StartOn(f, {.worker = false, .waiter = false});
    Fill(machine(0));
    FillOutput(machine(0));
    Carry(player(), std::vector<AllGoodsKind>(static_cast<size_t>(player().config.takeMax), c.carried));
    ASSERT_FALSE(player().HasRoom());
    BotTask t = planner.Next(BotView::Now());
    EXPECT_EQ(t.job == BotJob::Throw, c.thrown) << panmire::BotJobName(t.job);
    TearDown();
  }
}

// Beside a wheat field whose machine nobody orders from, the avatar goes for
// the truck's boxes when a desk waits for what they make; with no order
// waiting it fills the nearest machine.
TEST_F(StaffPlannerTest, GoodsForAWaitingOrderAreFetchedBeforeNearerOnes) {
  for (bool ordered : {true, false}) {
    SCOPED_TRACE(ordered ? "an order waits" : "no order");
    SetUp();
    Floor f;
    f.machines = 2;
    f.rawKinds = {"wheat", "box"};
    f.outKinds = {"bigDumpling", "Sandwich"};
    f.truck = true;
    f.desks = 1;
    StartOn(f, {.worker = false, .waiter = false});
    truck().outKind = AllGoodsKind::box;
    StackOnTruck(3);
    if (ordered) Order(desk(0), {{AllGoodsKind::Sandwich, 2}});
    player().node()->SetPosition({-15, 0, -2});
    BotTask t = planner.Next(BotView::Now());
    EXPECT_EQ(t.job, ordered ? BotJob::TakeFromTruck : BotJob::Harvest) << panmire::BotJobName(t.job);
    TearDown();
  }
}

// Milk for a full machine takes all but one place of the stack: while a desk
// waits for what the truck's boxes make it goes into the bin (one place
// would mean one box a trip); with nothing waiting the avatar keeps it.
TEST_F(StaffPlannerTest, GoodsWithNowhereToGoAreThrownAwayWhenOtherWorkNeedsTheRoom) {
  for (bool ordered : {true, false}) {
    SCOPED_TRACE(ordered ? "an order waits" : "no order");
    SetUp();
    Floor f;
    f.field = false;
    f.machines = 2;
    f.rawKinds = {"Milk", "box"};
    f.outKinds = {"MilkTea", "Sandwich"};
    f.truck = true;
    f.desks = 1;
    StartOn(f, {.worker = false, .waiter = false});
    truck().outKind = AllGoodsKind::box;
    StackOnTruck(3);
    Fill(machine(0));
    FillOutput(machine(0));
    if (ordered) Order(desk(0), {{AllGoodsKind::Sandwich, 2}});
    Carry(player(), std::vector<AllGoodsKind>(static_cast<size_t>(player().config.takeMax - 1), AllGoodsKind::Milk));
    ASSERT_TRUE(player().HasRoom());
    BotTask t = planner.Next(BotView::Now());
    EXPECT_EQ(t.job == BotJob::Throw, ordered) << panmire::BotJobName(t.job);
    TearDown();
  }
}

// A stack of feed for a full pasture: the cows stop while their milk tray is
// full, so while milk waits for a machine whose dishes a desk wants the feed
// goes into the bin (all of it: the avatar needs the room); with no milk
// waiting the avatar keeps it for when the cows have eaten.
TEST_F(StaffPlannerTest, FeedForAFullPastureIsThrownAwayWhileItsMilkWaits) {
  for (bool milkWaits : {true, false}) {
    SCOPED_TRACE(milkWaits ? "milk waits" : "no milk");
    SetUp();
    Floor f;
    f.field = false;
    f.cows = true;
    f.rawKinds = {"Milk"};
    f.desks = 1;
    StartOn(f, {.worker = false, .waiter = false});
    Order(desk(0), {{machine(0).outKind, 3}});
    auto& cows = dynamic_cast<FarmForCow&>(*map().farms.at(0));
    while (cows.canGiveGood()) cows.GiveGoods(MakeGoods(AllGoodsKind::wheat));
    if (milkWaits) cows.outGoods.push_back(pm::Handle<Goods>::From(MakeGoods(AllGoodsKind::Milk)));
    Carry(player(), std::vector<AllGoodsKind>(static_cast<size_t>(player().config.takeMax), AllGoodsKind::wheat));
    BotTask t = planner.Next(BotView::Now());
    ASSERT_EQ(t.job == BotJob::Throw, milkWaits) << panmire::BotJobName(t.job);
    if (milkWaits) {
      player().takingGoods.pop_back();
      EXPECT_FALSE(planner.Finished(t, BotView::Now())) << "stops with feed left that the cows cannot take";
      player().takingGoods.clear();
      EXPECT_TRUE(planner.Finished(t, BotView::Now()));
    }
    TearDown();
  }
}

// Cheap upgrades of the truck and of hired staff are bought; staff not yet
// hired have no upgrade to buy.
TEST_F(StaffPlannerTest, BuysTheTrucksAndHiredStaffsUpgradesWhenTheyPayBack) {
  struct Case {
    const char* what;
    bool workerHired;
    bool worker;  // the worker's pad, else the truck's
  } cases[] = {{"the worker's pad, the cheapest", true, true}, {"not hired: the truck's pad instead", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Floor f;
    f.truck = true;
    f.field = false;
    StartOn(f, {.worker = c.workerHired, .waiter = false}, [&] {
      game().matter->allWorkerConfig[0].upPay = 3;
      game().matter->allTruckConfig[0].upPay = 4;
      user().Coin = 12;
    });
    Fill(machine(0));  // nothing to carry: buying comes first anyway
    BotTask t = planner.Next(BotView::Now());
    ASSERT_EQ(t.job, BotJob::Pay) << panmire::BotJobName(t.job);
    pm::Collider* volume = c.worker ? worker().payCollider.get() : truck().payCollider.get();
    EXPECT_EQ(t.pad.get(), volume->node());
    EXPECT_EQ(t.target.get(), c.worker ? worker().node() : truck().node());
    EXPECT_EQ(t.goal, volume->bounds().BaseCentre());
    EXPECT_EQ(Planner::PadLeft(t, BotView::Now()), c.worker ? 3 : 4);
    TearDown();
  }
}
