#include <gtest/gtest.h>

#include <algorithm>

#include "StaffWorld.h"
#include "core/MapLevelData.h"
#include "core/TipsUI.h"
#include "farms/FarmForCow.h"
#include "farms/FarmItem.h"
#include "floor/Desk.h"
#include "platform/anim/Animator.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"

using stafftest::Floor;

namespace {

pm::Node* AI(Machine& m, bool out) { return out ? m.AIOutGoodPos.get() : m.AIGoodPos.get(); }

}  // namespace

class WorkerTest : public StaffWorld {};

// What an empty-handed worker may go for depends on what the open machines
// with room (and the fed farms) want.
TEST_F(WorkerTest, PicksUpOnlyWhatSomeStationWants) {
  struct Case {
    const char* name;
    bool machineOpen;
    bool machineFull;
    const char* rawKind;
    bool expectsProduce;
  } cases[] = {
      {"an open machine with room takes wheat", true, false, "wheat", true},
      {"the machine is closed", false, false, "wheat", false},
      {"the machine is full", true, true, "wheat", false},
      {"the machine takes oranges, the field grows wheat", true, false, "Orange", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a world of its own, so the fixture is set up and torn down by hand here,
    // besides the one SetUp and TearDown that gtest runs around the body. Both have to bear being
    // repeated.
    SetUp();
    Floor f;
    f.rawKinds = {c.rawKind};
    StartOn(f, {}, [&] { user().allMapLevelData[0].machine1.isUnlock = c.machineOpen; });
    if (c.machineFull) Fill(machine(0));
    pm::Node* t = worker().FindTargetGood();
    EXPECT_EQ(t != nullptr, c.expectsProduce);
    if (t) EXPECT_NE(t->GetComponent<FarmItem>(), nullptr);
    TearDown();
  }
}

// Waiting milk is a pick-up only while something wants milk.
TEST_F(WorkerTest, MilkIsFetchedOnlyWhenAMachineWantsIt) {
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
    StartOn(f, {});
    auto& cows = dynamic_cast<FarmForCow&>(*map().farms.at(0));
    cows.outGoods.push_back(pm::Handle<Goods>::From(MakeGoods(AllGoodsKind::Milk)));
    std::vector<pm::Node*> got;
    // Choices take turns, so the milk may come up only on the second call.
    for (int i = 0; i < 2; ++i) got.push_back(worker().FindTargetGood());
    bool milk = std::find(got.begin(), got.end(), cows.AIOutGoodPos.get()) != got.end();
    EXPECT_EQ(milk, c.fetches);
    TearDown();
  }
}

TEST_F(WorkerTest, SuccessiveChoicesAlternateBetweenTwoCandidates) {
  Floor f;
  f.machines = 2;
  StartOn(f, {});
  Carry(worker(), {AllGoodsKind::wheat});
  pm::Node* a = AI(machine(0), false);
  pm::Node* b = AI(machine(1), false);
  std::vector<pm::Node*> got;
  // No time passes between the calls and neither machine changes, so the turn-taking comes from
  // the choice itself and not from a machine filling up.
  for (int i = 0; i < 4; ++i) got.push_back(worker().FindTargetMachine());
  EXPECT_EQ(got, (std::vector<pm::Node*>{a, b, a, b}));
}

TEST_F(WorkerTest, AMachineAtIndexThreeNeverGetsGoods) {
  Floor f;
  f.machines = 4;
  f.field = false;
  f.rawKinds = {"wheat", "wheat", "wheat", "Fish"};
  StartOn(f, {});
  // Rules out the simple reasons for the null below: machine 3 is open and has room, and Fish is
  // its raw kind. Only its index keeps it from being chosen.
  ASSERT_TRUE(machine(3).canGiveGood());
  Carry(worker(), {AllGoodsKind::Fish});
  EXPECT_EQ(worker().FindTargetMachine(), nullptr);
  // Its raw kind is not wanted either: nothing to pick up for it.
  for (int i = 0; i < 3; ++i) Fill(machine(static_cast<size_t>(i)));
  worker().takingGoods.clear();
  EXPECT_EQ(worker().FindTargetGood(), nullptr);
}

TEST_F(WorkerTest, WithGoodsItDeliversBeforePickingUpMore) {
  StartOn(Floor{}, {});
  Carry(worker(), {AllGoodsKind::wheat});
  // The field has wheat to pick as well, so this shows that delivery is tried first.
  EXPECT_EQ(worker().DealTargetPos(), AI(machine(0), false));
}

TEST_F(WorkerTest, AFullStackDropsTheProduceItWasWalkingTo) {
  StartOn(Floor{}, {});
  pm::Node* crop = worker().DealTargetPos();
  ASSERT_NE(crop, nullptr);
  ASSERT_NE(crop->GetComponent<FarmItem>(), nullptr);
  worker().targetPos = pm::Handle<pm::Node>::From(crop);
  Carry(worker(), std::vector<AllGoodsKind>(static_cast<size_t>(worker().config.takeMax), AllGoodsKind::wheat));
  // One step is enough, because a full stack makes the worker drop the crop at once instead of
  // walking there first.
  Steps(1);
  // Not the crop any more: the full stack goes to the machine.
  EXPECT_NE(worker().targetPos.get(), crop);
  EXPECT_EQ(worker().targetPos.get(), AI(machine(0), false));
}

// The machine fills up while the worker walks there: the wheat is not forced
// in, and with nobody else taking wheat it ends in the bin.
TEST_F(WorkerTest, AMachineThatFillsOnTheWayLeavesTheGoodsToTheBin) {
  StartOn(Floor{}, {});
  Carry(worker(), {AllGoodsKind::wheat, AllGoodsKind::wheat});
  // The worker must have chosen the machine while it still had room, otherwise it would not set
  // out for it and the case would not be tested.
  ASSERT_TRUE(StepUntil([&] { return worker().activity() == Staff::Activity::walking; }, 1));
  // With the output full as well, the machine cannot work off raw goods and make room again before
  // the worker arrives.
  FillOutput(machine(0));
  Fill(machine(0));
  size_t full = machine(0).rawGoods.size();
  ASSERT_TRUE(StepUntil([&] { return worker().takingGoods.empty(); }, 40));
  EXPECT_EQ(machine(0).rawGoods.size(), full);
  pm::Vector3 bin = map().throwAIPos->position();
  EXPECT_LT(pm::Vec::Distance(worker().node()->position(), {bin.x, 0, bin.z}), 0.5f);
}

TEST_F(WorkerTest, CarriesWheatFromTheFieldIntoTheMachine) {
  StartOn(Floor{}, {});
  // Wheat counts wherever it has got to, raw, in work or finished, since the machine may use it up
  // before the next load arrives.
  ASSERT_TRUE(
      StepUntil([&] { return machine(0).rawGoods.size() + machine(0).dealing + machine(0).outGoods.size() >= 2; }, 60));
  EXPECT_TRUE(player().takingGoods.empty());
}

TEST_F(WorkerTest, AWorkerNotHiredDoesNothing) {
  StartOn(Floor{}, {.worker = false});
  pm::Vector3 home = worker().node()->position();
  Run(3);
  EXPECT_EQ(worker().node()->position(), home);
  EXPECT_EQ(worker().activity(), Staff::Activity::off);
  EXPECT_FALSE(worker().tipsUINode->node()->localScale().x > 0);
}

// Standing at a target lasts takeMax x 0.2 s, with the exchange switched on
// only there.
TEST_F(WorkerTest, StandsAtItsTargetForAFixedWhile) {
  StartOn(Floor{}, {});
  Carry(worker(), {AllGoodsKind::wheat});
  Fill(machine(0));
  machine(0).rawGoods.pop_back();  // room for exactly one
  ASSERT_TRUE(StepUntil([&] { return worker().activity() == Staff::Activity::standing; }, 30));
  EXPECT_TRUE(worker().canDealGood);
  EXPECT_FALSE(worker().nav->enabled());
  double start = engine->time().fixedTime;
  ASSERT_TRUE(StepUntil([&] { return worker().activity() != Staff::Activity::standing; }, 5));
  // The capacity sets the time, not the load: the worker had one wheat to give and still stands
  // for all of takeMax, so a takeMax of 5 would mean 1 s.
  EXPECT_NEAR(engine->time().fixedTime - start, worker().config.takeMax * Staff::kWaitPerItem, 0.05);
  EXPECT_FALSE(worker().canDealGood);
}

class WaiterTest : public StaffWorld {};

// A waiter fetches a dish only when an open order asks for it.
TEST_F(WaiterTest, FetchesOnlyDishesAnOpenOrderAsksFor) {
  struct Case {
    const char* name;
    std::vector<OrderData> order;
    bool fetches;
  } cases[] = {
      {"nobody ordered", {}, false},
      {"the party wants juice only", {{AllGoodsKind::Juice, 1}}, false},
      {"the party wants a dumpling", {{AllGoodsKind::Juice, 1}, {AllGoodsKind::bigDumpling, 2}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Floor f;
    f.desks = 1;
    StartOn(f, {});
    machine(0).outGoods.push_back(pm::Handle<Goods>::From(MakeGoods(AllGoodsKind::bigDumpling)));
    if (!c.order.empty()) Order(desk(0), c.order);
    Steps(1);  // the scene controller gathers the orders
    worker().takingGoods.clear();
    // One matching line in an order is enough: in the last case the juice comes first and the
    // dumpling is still fetched.
    EXPECT_EQ(waiter().FindTargetMachine() != nullptr, c.fetches);
    TearDown();
  }
}

TEST_F(WaiterTest, ServesTheDesksThatWantWhatItCarriesInTurn) {
  Floor f;
  f.desks = 3;
  StartOn(f, {});
  Order(desk(0), {{AllGoodsKind::KFC, 1}});
  Order(desk(1), {{AllGoodsKind::Juice, 1}});
  Order(desk(2), {{AllGoodsKind::bigDumpling, 1}});
  Carry(waiter(), {AllGoodsKind::Juice, AllGoodsKind::bigDumpling});
  std::vector<pm::Node*> got;
  // Desk 0 has an open order too but wants nothing the waiter holds, so it is passed over and only
  // desks 1 and 2 take turns.
  for (int i = 0; i < 4; ++i) got.push_back(waiter().FindTargetDesk());
  pm::Node* one = desk(1).AIPos.get();
  pm::Node* two = desk(2).AIPos.get();
  EXPECT_EQ(got, (std::vector<pm::Node*>{one, two, one, two}));
}

TEST_F(WaiterTest, WithADishItNeverGoesToAMachine) {
  Floor f;
  f.desks = 1;
  StartOn(f, {});
  machine(0).outGoods.push_back(pm::Handle<Goods>::From(MakeGoods(AllGoodsKind::bigDumpling)));
  Order(desk(0), {{AllGoodsKind::bigDumpling, 3}});
  Steps(1);
  Carry(waiter(), {AllGoodsKind::bigDumpling});
  // The machine has another dumpling ready and the desk wants three, yet the waiter does not go
  // back to fill up first. The arrival distance has to change along with the kind of target.
  EXPECT_EQ(waiter().DealTargetPos(), desk(0).AIPos.get());
  EXPECT_EQ(waiter().dis, Waiter::kDeskDistance);
}

// Arrival: within 0.5 of a machine's point or a desk's, in 3D.
TEST_F(WaiterTest, ArrivalDistances) {
  struct Case {
    float dis;
    float away;
    bool arrived;
  } cases[] = {{Waiter::kMachineDistance, 0.45f, true},
               {Waiter::kMachineDistance, 0.55f, false},
               {Waiter::kDeskDistance, 0.45f, true},
               {Waiter::kDeskDistance, 0.55f, false}};
  Floor f;
  f.desks = 1;
  StartOn(f, {});
  pm::Node* spot = desk(0).AIPos.get();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dis " << c.dis << ", " << c.away << " away");
    waiter().dis = c.dis;
    waiter().targetPos = pm::Handle<pm::Node>::From(spot);
    waiter().waitTimer = 10;
    Put(waiter(), spot->position() + pm::Vector3(c.away, 0, 0));
    Steps(1);
    EXPECT_EQ(waiter().activity(), c.arrived ? Staff::Activity::standing : Staff::Activity::walking);
  }
}

// The shipped desk, its party waiting for a dumpling: a waiter bringing one
// from outside stops where dishes change hands, inside the desk's volume,
// from whichever side it comes (its standing point lies nearer two edges),
// and the dump says so.
TEST_F(WaiterTest, ComingFromOutsideItServesTheShippedDesk) {
  struct Case {
    const char* from;
    pm::Vector3 away;  // from the desk's standing point
  } cases[] = {{"the near side", {4, 0, 0}},
               {"the other near side", {0, 0, -4}},
               {"the near corner", {3, 0, -3}},
               {"across the desk", {-5, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    SetUp();
    Floor f;
    f.desks = 1;
    f.shippedDesks = true;
    StartOn(f, {.worker = false});
    Run(2);  // the desk has risen
    Desk& d = *map().desks[0];
    Order(d, {{AllGoodsKind::bigDumpling, 2}});
    Carry(waiter(), {AllGoodsKind::bigDumpling});
    Put(waiter(), d.AIPos->position() + c.away);
    ASSERT_TRUE(StepUntil([&] { return waiter().activity() == Staff::Activity::standing; }, 10));
    nlohmann::json w = pm::DumpRegistry::Build("t")["map"]["waiters"].at(0);
    EXPECT_EQ(w["station"], "desk 0");
    Steps(1);  // the volumes it stands in are those of the last step
    w = pm::DumpRegistry::Build("t")["map"]["waiters"].at(0);
    EXPECT_NE(std::find(w["in"].begin(), w["in"].end(), "Desk 0"), w["in"].end()) << w.dump();
    ASSERT_TRUE(StepUntil([&] { return waiter().takingGoods.empty(); }, 2)) << "the dish was not handed over";
    ASSERT_EQ(d.nowDeal->allOrder.size(), 1u);
    EXPECT_EQ(d.nowDeal->allOrder[0].num, 1);
    TearDown();
  }
}

// The avatar serves the dish the waiter was bringing: the waiter finds no
// desk for it and, 5 s later, takes it to the bin. It walks into the bin's
// volume even when the bin's spot lies near the edge it comes from (a stop
// at the serving distance of a desk would leave it outside, for ever).
TEST_F(WaiterTest, AnOrderFinishedByTheAvatarMeanwhileSendsTheDishToTheBin) {
  struct Case {
    const char* spot;
    pm::Vector3 at;  // in the bin's 2 x 2 volume; the waiter comes from +x, +z
  } cases[] = {{"the bin's middle", {0, 0, 0}}, {"near the edge it comes from", {0.7f, 0, 0.7f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spot);
    SetUp();
    Floor f;
    f.desks = 1;
    StartOn(f, {.worker = false});
    // The volume reaches 1 unit from its middle. A stop 1.3 short of the spot on the diagonal is
    // 0.92 off on each axis, which is still inside for the middle, but 0.7 + 0.92 = 1.62 and
    // outside for the second spot.
    map().throwAIPos->SetLocalPosition(c.at);
    Order(desk(0), {{AllGoodsKind::bigDumpling, 1}});
    Carry(waiter(), {AllGoodsKind::bigDumpling});
    ASSERT_TRUE(StepUntil([&] { return waiter().activity() == Staff::Activity::walking; }, 1));
    desk(0).GiveGoods(MakeGoods(AllGoodsKind::bigDumpling));  // the avatar's
    ASSERT_TRUE(desk(0).nowDeal->allOrder.empty());
    // Counted after the avatar's dish, so an unchanged number later shows that the waiter did not
    // force its own on the desk.
    size_t served = desk(0).served.size();
    ASSERT_TRUE(StepUntil([&] { return waiter().takingGoods.empty(); }, 40));
    EXPECT_EQ(desk(0).served.size(), served);
    pm::Vector3 bin = map().throwAIPos->position();
    EXPECT_LT(pm::Vec::Distance(waiter().node()->position(), bin), waiter().dis + 0.1f);
    TearDown();
  }
}

// A waiter standing in the bin's volume and a pad's at once throws its dish
// away all the same, whichever volume hears it first: each volume hands over
// at its own cadence, and a pad hands nothing to staff.
TEST_F(WaiterTest, APadOverTheBinDoesNotKeepTheDishFromTheBin) {
  for (auto order : {Floor::PadOverBin::before, Floor::PadOverBin::after}) {
    SCOPED_TRACE(order == Floor::PadOverBin::before ? "the pad made first" : "the bin made first");
    SetUp();
    Floor f;
    f.padOverBin = order;
    StartOn(f, {.worker = false});
    Carry(waiter(), {AllGoodsKind::bigDumpling, AllGoodsKind::bigDumpling});
    EXPECT_TRUE(StepUntil([&] { return waiter().takingGoods.empty(); }, 30)) << "the waiter never threw its dishes";
    TearDown();
  }
}

TEST_F(WaiterTest, FetchesADishAndServesTheDeskThatOrderedIt) {
  Floor f;
  f.desks = 2;
  StartOn(f, {.worker = false});
  // Desk 1 orders, not desk 0, so a waiter that simply took the first desk would fail.
  Order(desk(1), {{AllGoodsKind::bigDumpling, 1}});
  machine(0).outGoods.push_back(pm::Handle<Goods>::From(MakeGoods(AllGoodsKind::bigDumpling)));
  machine(0).SetAllGoodPos();
  ASSERT_TRUE(StepUntil([&] { return !desk(1).served.empty(); }, 40));
  EXPECT_TRUE(desk(0).served.empty());
  EXPECT_TRUE(player().takingGoods.empty());
}

// ---------------------------------------------------------------- levels and pads

class StaffLevelTest : public StaffWorld {};

TEST_F(StaffLevelTest, AnUpgradeRaisesCapacitySpeedAndAnimation) {
  StartOn(Floor{}, {});
  const auto& levels = game().matter->allWorkerConfig;
  ASSERT_GE(levels.size(), 2u);
  MapData& s = user().allMapLevelData[0].worker;
  // One short of the price, so the single Pay1 completes it. s refers into the user data and
  // therefore shows the new level and the emptied payment without being fetched again.
  s.pay = levels[0].upPay - 1;
  worker().PayStart();
  worker().Pay1();
  EXPECT_EQ(s.level, 1);
  EXPECT_EQ(s.pay, 0);
  EXPECT_EQ(worker().config.takeMax, levels[1].takeMax);
  EXPECT_EQ(worker().config.moveSpeed, levels[1].moveSpeed);
  Steps(1);
  EXPECT_FLOAT_EQ(worker().ani->speed, levels[1].aniSpeed);
  // Payment is shut off after an upgrade, so a player still standing on the pad does not pay on
  // into the next level.
  EXPECT_FALSE(player().canPay);
  EXPECT_FALSE(worker().payCollider->enabled());
}

TEST_F(StaffLevelTest, AtTheTopLevelThePadShowsMaxAndRefusesPayment) {
  StartOn(Floor{}, {}, [&] {
    user().allMapLevelData[0].waiter.level = static_cast<int>(game().matter->allWaiterConfig.size()) - 1;
  });
  Steps(1);
  ExpectTopLevelPad(waiter(), waiter().isMax, waiter().maxNode.get(), waiter().canUpNode.get());
}

TEST_F(StaffLevelTest, ASlotOtherThanZeroWorksAtLevelZeroAndIsNeverSaved) {
  StartOn(Floor{}, {}, [&] { user().allMapLevelData[0].worker.level = 2; });
  worker().WorkerIndex = 1;
  worker().SetState();
  // The saved level 2 belongs to slot 0. This slot gets level 0 and a state of its own, so the 5
  // written through State() below does not reach the user data.
  EXPECT_EQ(worker().config.takeMax, game().matter->allWorkerConfig[0].takeMax);
  worker().State().pay = 5;
  EXPECT_EQ(user().allMapLevelData[0].worker.pay, 0);
  EXPECT_EQ(user().allMapLevelData[0].worker.level, 2);
}

// Every map keeps its own staff levels; nothing carried crosses to the next map.
TEST_F(StaffLevelTest, AMapChangeStartsFromThatMapsOwnState) {
  StartOn(Floor{}, {}, [&] {
    UseMap(1, stafftest::Build(Floor{}));
    user().allMapLevelData[0].worker.level = 2;
    user().allMapLevelData[1].worker.level = 0;
    // Hiring is per map as well, so the worker has to be unlocked on map 1 in its own right.
    user().allMapLevelData[1].worker.isUnlock = true;
  });
  Carry(worker(), {AllGoodsKind::wheat, AllGoodsKind::wheat});
  EXPECT_EQ(worker().config.takeMax, game().matter->allWorkerConfig[2].takeMax);
  user().NowLevel = 1;
  engine->scenes().LoadSceneNow("Game");
  Run(0.2);
  // worker() now gives the worker of the new scene, so level 0 of map 1 applies and the two wheat
  // are gone with the old one.
  EXPECT_EQ(worker().config.takeMax, game().matter->allWorkerConfig[0].takeMax);
  EXPECT_TRUE(worker().takingGoods.empty());
  EXPECT_EQ(user().allMapLevelData[0].worker.level, 2);
}

TEST_F(StaffLevelTest, ThePadOfAWorkerNotYetHiredIsHidden) {
  StartOn(Floor{}, {.worker = false});
  EXPECT_FALSE(worker().allUI->activeInHierarchy());
  // Either is enough to put the pad out of use: a disabled collider, or one on a node that is not
  // active.
  EXPECT_FALSE(worker().payCollider->enabled() && worker().payCollider->node()->activeInHierarchy());
  EXPECT_TRUE(waiter().allUI->activeInHierarchy());
}

TEST_F(StaffLevelTest, HiddenPadsGoBelowTheFloorAndTheirLabelsHide) {
  StartOn(Floor{}, {});
  gm().HideSome();
  // The pad is moved down and not switched off, so ShowSome has to put back the height of 0.1.
  EXPECT_EQ(worker().allUI->localPosition().y, Staff::kHiddenPadHeight);
  EXPECT_FALSE(waiter().canShowTipsUI);
  gm().ShowSome();
  EXPECT_FLOAT_EQ(worker().allUI->localPosition().y, 0.1f);
  EXPECT_TRUE(waiter().canShowTipsUI);
}
