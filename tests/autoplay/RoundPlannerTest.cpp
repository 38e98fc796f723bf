#include <gtest/gtest.h>

#include "characters/StaffWorld.h"
#include "core/Goods.h"
#include "floor/Machine.h"
#include "headless/autoplay/Planner.h"

using panmire::BotJob;
using panmire::BotTask;
using panmire::BotView;
using panmire::Planner;
using stafftest::Floor;

// The bot's rounds on the staff floor: one wheat machine at the origin, a
// field of three ripe crops at (-15, 0), desks along z = -10 from x = 0.
class RoundPlannerTest : public StaffWorld {
 protected:
  void Start(int desks, Hire hire = {.worker = false, .waiter = false}) {
    Floor f;
    f.desks = desks;
    StartOn(f, hire);
  }
  BotTask Next() { return planner.Next(BotView::Now()); }
  void Stand(const pm::Vector3& at) { player().node()->SetPosition(at); }
  pm::Vector3 DishesOut() { return machine(0).AIOutGoodPos->position(); }
  Planner planner;
};

// A stack is filled before the avatar walks with it: raw goods at the field
// while the machine is short, dishes at the machine while the desks want
// more; a full one goes where it is wanted.
TEST_F(RoundPlannerTest, AStackIsFilledBeforeItIsTakenAnywhere) {
  struct Case {
    const char* what;
    AllGoodsKind carried;
    bool full;
    BotJob next;
  } cases[] = {
      {"some wheat", AllGoodsKind::wheat, false, BotJob::Harvest},
      {"a stack of wheat", AllGoodsKind::wheat, true, BotJob::Feed},
      {"some dishes", AllGoodsKind::bigDumpling, false, BotJob::TakeDishes},
      {"a stack of dishes", AllGoodsKind::bigDumpling, true, BotJob::Serve},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Start(1);
    Order(desk(0), {{AllGoodsKind::bigDumpling, 12}});
    if (c.carried == AllGoodsKind::bigDumpling) FillOutput(machine(0));
    Stand(c.carried == AllGoodsKind::wheat ? pm::Vector3(-12, 0, 0) : DishesOut());
    size_t n = c.full ? static_cast<size_t>(player().config.takeMax) : 1;
    Carry(player(), std::vector<AllGoodsKind>(n, c.carried));
    BotTask t = Next();
    EXPECT_EQ(t.job, c.next) << panmire::BotJobName(t.job);
    TearDown();
  }
}

// A bill keeps its desk from the next party: it comes first, unless the
// avatar carries dishes for a desk nearer than the bill.
TEST_F(RoundPlannerTest, ABillComesFirstUnlessDishesAreOnTheirWayToANearerDesk) {
  for (bool carrying : {false, true}) {
    SCOPED_TRACE(carrying ? "carrying dishes" : "empty-handed");
    SetUp();
    Start(2);
    desk(0).state = DeskState::takeMoney;
    Order(desk(1), {{AllGoodsKind::bigDumpling, 2}});
    Stand(desk(1).AIPos->position());
    if (carrying) Carry(player(), {AllGoodsKind::bigDumpling});
    BotTask t = Next();
    EXPECT_EQ(t.job, carrying ? BotJob::Serve : BotJob::CollectBill) << panmire::BotJobName(t.job);
    EXPECT_EQ(t.target.get(), carrying ? desk(1).node() : desk(0).node());
    TearDown();
  }
}

// With a worker hired the raw goods are its job: the avatar leaves them
// unless the machine stands idle while its dishes are ordered.
TEST_F(RoundPlannerTest, AHiredWorkerIsLeftTheRawGoodsUnlessAMachineStarves) {
  for (bool starving : {false, true}) {
    SCOPED_TRACE(starving ? "the machine has nothing" : "the machine has wheat");
    SetUp();
    Start(1, {.worker = true, .waiter = false});
    Order(desk(0), {{AllGoodsKind::bigDumpling, 3}});
    if (!starving) machine(0).GiveGoods(MakeGoods(AllGoodsKind::wheat));
    Stand({-12, 0, 0});
    BotTask t = Next();
    EXPECT_EQ(t.job == BotJob::Harvest, starving) << panmire::BotJobName(t.job);
    TearDown();
  }
}

// Once a station has been fed the rest of the stack goes in too before the
// next harvest (a fed farm's tray, always nearer, kept the rest from the machine).
TEST_F(RoundPlannerTest, OnceFeedingBeganTheStackGoesInBeforeTheNextHarvest) {
  Start(1);
  Order(desk(0), {{AllGoodsKind::bigDumpling, 12}});
  Stand({-12, 0, 0});
  Carry(player(), {AllGoodsKind::wheat, AllGoodsKind::wheat});
  ASSERT_EQ(Next().job, BotJob::Harvest);
  BotTask fed;
  fed.job = BotJob::Feed;
  planner.Done(fed);
  BotTask t = Next();
  EXPECT_EQ(t.job, BotJob::Feed) << panmire::BotJobName(t.job);
  EXPECT_EQ(t.target.get(), machine(0).node());
}

// A station that gave the avatar nothing is left alone until another job is
// done, unless nothing but waiting is left: then it gets another try (an
// avatar holding dishes only one desk wanted waited for ever).
TEST_F(RoundPlannerTest, AStationGivenUpOnIsLeftAloneUntilAnotherJobIsDone) {
  for (bool field : {true, false}) {
    SCOPED_TRACE(field ? "a field to harvest meanwhile" : "nothing else to do");
    SetUp();
    Floor f;
    f.truck = true;
    f.field = field;
    StartOn(f, {.worker = false, .waiter = false});
    Run(6);  // the crops ripen
    StackOnTruck(3);
    Stand({-20, 0, -12});  // nearer the truck than the field
    BotTask truckJob = Next();
    ASSERT_EQ(truckJob.job, BotJob::TakeFromTruck) << panmire::BotJobName(truckJob.job);
    planner.GiveUp(truckJob);
    BotTask meanwhile = Next();
    EXPECT_EQ(meanwhile.job, field ? BotJob::Harvest : BotJob::TakeFromTruck) << panmire::BotJobName(meanwhile.job);
    if (field) {
      EXPECT_EQ(Next().job, BotJob::Harvest) << "still left alone";
      BotTask other;
      other.job = BotJob::Serve;
      planner.Done(other);
      EXPECT_EQ(Next().job, BotJob::TakeFromTruck);
    }
    TearDown();
  }
}

// The avatar keeps clear of ripe crops nothing needs (walking into one
// picks it up), and only while it has room to pick one up.
TEST_F(RoundPlannerTest, RipeCropsNothingNeedsAreTheOnesToWalkRound) {
  struct Case {
    const char* what;
    bool machineFull, stackFull;
    size_t avoided;
  } cases[] = {
      {"the machine wants wheat", false, false, 0},
      {"the machine is full", true, false, 3},
      {"the stack is full", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Start(0);
    if (c.machineFull) Fill(machine(0));
    if (c.stackFull)
      Carry(player(), std::vector<AllGoodsKind>(static_cast<size_t>(player().config.takeMax), AllGoodsKind::wheat));
    std::vector<pm::Vector3> avoid;
    planner.Avoid(BotView::Now(), avoid);
    EXPECT_EQ(avoid.size(), c.avoided);
    TearDown();
  }
}
