/*
 * Plays a restaurant desk through its rounds: parties queue by the spawn point, one is called,
 * walks over, sits, orders, is served, eats and leaves its bill as coins for the avatar. The
 * desk's state goes from none to eatting once the party sits, to takeMoney when the bill lies on
 * the table, and back to none when the first collected coin lands. Tests usually reach these
 * points with SeatParty, then EatUp or ServeAll, then TakeMoney, in that order. Fatal checks
 * inside those helpers stop a test only through ASSERT_NO_FATAL_FAILURE. Coin piles on the map are
 * tested at the end.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "floor/Coin.h"
#include "floor/CoinBurst.h"
#include "floor/CustomerQueue.h"
#include "floor/DeskWorld.h"
#include "platform/anim/Animator.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/engine/Resources.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using K = AllGoodsKind;

// ---------------------------------------------------------------- parties and orders

class DeskTest : public DeskWorld {};

// The limit maxNpc = 4 would allow parties of up to three, as the next test shows, so the single
// guests here are due to the unfinished lesson alone.
TEST_F(DeskTest, BeforeTheEighthLessonEveryPartyIsOneGuestAndEveryLineOneDish) {
  Start({.machinesOpen = {true, true}, .teach8 = false, .maxNpc = 4});
  for (int party = 0; party < 6; ++party) {
    SCOPED_TRACE(party);
    ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
    EXPECT_EQ(desk().nowDeal->allNPC.size(), 1u);
    // Waiting parties are checked too, because they are made before they are called and will sit
    // down with the size they have now.
    for (auto& waiting : desk().allOrder) EXPECT_EQ(waiting->allNPC.size(), 1u);
    // One line per open machine among the first three, in machine order.
    ASSERT_EQ(desk().nowDeal->allOrder.size(), 2u);
    EXPECT_EQ(desk().nowDeal->allOrder[0].kind, K::bigDumpling);
    EXPECT_EQ(desk().nowDeal->allOrder[1].kind, K::KFC);
    for (auto& line : desk().nowDeal->allOrder) EXPECT_EQ(line.num, 1);
    EXPECT_EQ(desk().nowDeal->payNum, SellNum(K::bigDumpling) + SellNum(K::KFC));
    ASSERT_NO_FATAL_FAILURE(EatUp(desk()));
    desk().TakeMoney();
    // The desk is free again only when the first coin has landed, so the round waits for that
    // before the next party is seated.
    ASSERT_TRUE(StepUntil([&] { return desk().state == DeskState::none; }, 2));
  }
}

TEST_F(DeskTest, AfterTheEighthLessonPartiesFitTheSeatsAndLinesStartAtThePartySize) {
  // The upper limit is exclusive: maxNpc = 4 gives parties of one to three. The middle machine is
  // closed to show that a gap among the machines is skipped and the third still gets its line.
  Start({.machinesOpen = {true, false, true}, .teach8 = true, .maxNpc = 4});
  std::set<size_t> sizes;
  std::map<size_t, std::set<int>> nums;  // party size -> dishes a line asked for
  // Sizes and dish counts vary by chance. Forty parties are enough for each expected value to turn
  // up, which the exact set comparisons at the end rely on.
  for (int party = 0; party < 40; ++party) {
    ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
    PartNPCData& p = *desk().nowDeal;
    sizes.insert(p.allNPC.size());
    // Each guest a seat of its own.
    std::set<pm::Node*> seats;
    // Seats are collected in a set of pointers, so two guests sharing a seat would make it smaller
    // than the party.
    for (NPC* c : Customers(p)) seats.insert(c->posData.SitPos.get());
    EXPECT_EQ(seats.size(), p.allNPC.size());
    ASSERT_EQ(p.allOrder.size(), 2u);
    EXPECT_EQ(p.allOrder[1].kind, K::Juice) << "the closed second machine orders nothing";
    int bill = 0;
    for (auto& line : p.allOrder) {
      nums[p.allNPC.size()].insert(line.num);
      bill += line.num * SellNum(line.kind);
    }
    EXPECT_EQ(p.payNum, bill);
    // Next party: this one goes without eating.
    for (NPC* c : Customers(p)) pm::Destroy(c->node());
    // Clearing the party and the state by hand skips the meal and the bill, which keeps forty
    // rounds quick. The guests have to be destroyed first, while the party still leads to them.
    desk().nowDeal = nullptr;
    desk().state = DeskState::none;
  }
  EXPECT_EQ(sizes, (std::set<size_t>{1, 2, 3}));
  // On the first map a line asks for the party size up to 3 dishes.
  EXPECT_EQ(nums[1], (std::set<int>{1, 2, 3}));
  // A line asks for at least one dish per guest, so a party of two never asks for one, and a party
  // of three can only ask for three.
  EXPECT_EQ(nums[2], (std::set<int>{2, 3}));
  EXPECT_EQ(nums[3], (std::set<int>{3}));
}

// The limit is one above the largest order: on the first map it is 4, while the lines seen in the
// test above stop at 3. Before the lesson it is 1 on whichever map, and orders are single dishes.
TEST_F(DeskTest, OrderLimitsFollowTheMapOnceTheLessonIsDone) {
  Start({});
  struct Case {
    bool teach8;
    int level, limit;
  } cases[] = {{false, 0, 1}, {false, 4, 1}, {true, 0, 4}, {true, 1, 8}, {true, 2, 8}, {true, 3, 9}, {true, 4, 10}};
  for (const auto& c : cases) {
    user().teachData.Teach_8 = c.teach8;
    user().NowLevel = c.level;
    EXPECT_EQ(desk().DealGoodMaxNeed(K::KFC), c.limit) << c.teach8 << " " << c.level;
  }
  user().NowLevel = 0;
}

// Waiting parties stand in the desk's line by the spawn point, one behind
// the other, the next to be called nearest the door, facing it; nobody on
// top of anybody.
TEST_F(DeskTest, WaitingPartiesStandInTheDesksLineByTheSpawnPoint) {
  Start({.teach8 = true, .maxNpc = 4});
  // The desk keeps two parties in all. One of them may already have been called, in which case it
  // is in nowDeal and no longer in the line.
  EXPECT_EQ(desk().allOrder.size() + (desk().nowDeal ? 1 : 0), 2u);
  // The queue made afresh, as when the last party has gone.
  for (auto& party : desk().allOrder)
    for (auto& h : party->allNPC) pm::Destroy(h->node());
  // The nodes are destroyed before the list is cleared, because the list is what leads to them.
  // SetOrder then fills an empty queue, so places can be counted from the front.
  desk().allOrder.clear();
  desk().SetOrder();
  ASSERT_EQ(desk().allOrder.size(), 2u);
  pm::Node* spawn = map().NPCNode.get();
  // Two lines in the order of their desks across the floor: the VIP desk
  // stands left of desk 0, so desk 0's line is the second.
  std::vector<pm::Vector3> spots;
  // Places are counted through the whole line and not per party: if the first party has two guests
  // they take places 0 and 1, and the next party starts at 2.
  int place = 0;
  for (auto& party : desk().allOrder)
    for (auto& h : party->allNPC) {
      pm::Vector3 local = h->node()->localPosition();
      EXPECT_EQ(h->node()->parent(), spawn);
      pm::Vector3 spot = CustomerQueue::Spot(1, 2, place++, 0, 0);
      EXPECT_NEAR(local.x, spot.x, CustomerQueue::kJitter + 1e-4f);
      EXPECT_NEAR(local.z, spot.z, CustomerQueue::kJitter + 1e-4f);
      EXPECT_EQ(local.y, 0);
      float yaw = h->node()->localEulerAngles().y;
      EXPECT_NEAR(yaw, std::round(yaw), 0.01f) << "whole degrees";
      // Angles read back run from 0 to 360, so a slight turn to the left, say 355, is first
      // brought to -5 before its size is compared.
      EXPECT_LE(std::fabs(yaw > 180 ? yaw - 360 : yaw), CustomerQueue::kTurn + 0.5f) << "facing the door";
      // Each guest is compared with all those placed before it, so every pair is checked once.
      for (const pm::Vector3& other : spots) EXPECT_GT(pm::Vec::Distance(local, other), 0.5f) << "apart";
      spots.push_back(local);
    }
  ASSERT_GE(spots.size(), 2u);
  EXPECT_GT(spots.front().z, spots.back().z) << "the first party stands nearest the door";
  // The lines stand side by side, centred on the spawn point.
  EXPECT_NEAR(CustomerQueue::Spot(0, 2, 0, 0, 0).x, -CustomerQueue::Spot(1, 2, 0, 0, 0).x, 1e-5f);
  // Two lines centred on the spawn point lie half of kLineGap to either side of it, so their
  // distance is the full gap.
  EXPECT_NEAR(CustomerQueue::Spot(1, 2, 0, 0, 0).x - CustomerQueue::Spot(0, 2, 0, 0, 0).x, CustomerQueue::kLineGap,
              1e-5f);
}

// When a party is called the ones behind it step up to the front of the
// line, and the parties made once it has paid queue behind them: over
// several rounds everyone waiting stands in its own place, counted from the
// front.
TEST_F(DeskTest, TheLineStepsUpAndNewcomersQueueBehindNobodyOnTopOfAnother) {
  Start({.machinesOpen = {true, true}, .teach8 = true, .maxNpc = 4});
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
    // The wait outlasts the stepping up, so positions are read when the guests have settled and
    // not while they are still moving forward.
    Run(Desk::kStepUpTime + 0.2);
    std::vector<pm::Vector3> spots;
    int place = 0;
    for (auto& party : desk().allOrder)
      for (auto& h : party->allNPC) {
        pm::Vector3 local = h->node()->localPosition();
        // The count restarts at place 0 each round, so a line that failed to close up after its
        // first party was called would be one or more places off here.
        EXPECT_NEAR(local.z, CustomerQueue::Spot(1, 2, place++, 0, 0).z, CustomerQueue::kJitter + 1e-3f);
        for (const pm::Vector3& other : spots) EXPECT_GT(pm::Vec::Distance(local, other), 0.5f) << "apart";
        spots.push_back(local);
      }
    // With nobody waiting, the loops above would have checked nothing and the round would pass
    // without meaning.
    EXPECT_FALSE(spots.empty());
    ASSERT_NO_FATAL_FAILURE(EatUp(desk()));
    desk().TakeMoney();
    ASSERT_TRUE(StepUntil([&] { return desk().state == DeskState::none; }, 2));
  }
}

// The party walks over, sits facing the table and only then orders.
TEST_F(DeskTest, CustomersWalkInSitDownFacingTheTableAndThenOrder) {
  Start({});
  ASSERT_TRUE(StepUntil([&] { return desk().nowDeal != nullptr; }, 1));
  NPC* guest = desk().nowDeal->allNPC[0].get();
  // The animator's integer changes as soon as the guest sets off, but the state it plays needs a
  // moment to follow, hence the extra 0.2 s before the state's name is checked.
  Steps(3);
  EXPECT_TRUE(guest->nav->enabled());
  EXPECT_EQ(guest->anitor()->GetInteger("state"), NPC::kWalking);
  Run(0.2);
  EXPECT_EQ(guest->anitor()->currentState(), "Walk");
  // A party that has been called but is still walking does not count as being served, so code that
  // looks at the state alone cannot tell it from a free desk; nowDeal can.
  EXPECT_EQ(desk().state, DeskState::none);
  ASSERT_TRUE(StepUntil([&] { return desk().state == DeskState::eatting; }, 15)) << "the party never sat down";
  pm::Node* seat = guest->posData.SitPos.get();
  // Navigation is switched off for sitting, and the guest can then rest exactly on the seat,
  // within 0.01.
  EXPECT_FALSE(guest->nav->enabled());
  EXPECT_EQ(guest->anitor()->GetInteger("state"), NPC::kSeated);
  Run(0.3);
  EXPECT_LT(pm::Vec::Distance(guest->node()->position(), seat->position()), 0.01f);
  EXPECT_EQ(guest->anitor()->currentState(), "Sit");
  // Waiting for food, the guest turns to the avatar.
  Run(1.0);
  pm::Vector3 toAvatar = player().node()->position() - guest->node()->position();
  // Height is removed because the guest turns only about the upright axis.
  toAvatar.y = 0;
  EXPECT_LT(pm::Vec::Angle(guest->node()->forward(), toAvatar), 3.0f);
  // Where nothing is drawn the guest looks where it looked: only the picture would show the turn.
  engine->SetDrawing(false);
  const pm::Quaternion facing = guest->node()->rotation();
  // Moving the avatar sideways changes the direction the guest should look in. With drawing off
  // the rotation must stay exactly equal, and once drawing is back the guest must catch up by more
  // than 5 degrees.
  player().node()->SetPosition(player().node()->position() + pm::Vector3(6, 0, 0));
  Run(1.0);
  EXPECT_EQ(guest->node()->rotation(), facing);
  engine->SetDrawing(true);
  Run(1.0);
  EXPECT_GT(pm::Quat::Angle(guest->node()->rotation(), facing), 5.0f);
}

// ---------------------------------------------------------------- serving and eating

TEST_F(DeskTest, ServedDishesAreStruckOffTheirLineAndStackOnTheTable) {
  // A party of one: one dish eaten at a time.
  Start({.machinesOpen = {true, true}, .teach8 = true, .maxNpc = 2});
  ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
  auto& lines = desk().nowDeal->allOrder;
  // This is a copy, while `lines` refers to the live list that serving changes, so the two can be
  // compared afterwards.
  std::vector<OrderData> before = lines;
  Goods* d = MakeGoods(K::KFC);
  desk().GiveGoods(d);
  EXPECT_EQ(d->node()->parent(), desk().FoodNode.get());
  // The fried-chicken line is the second; it counts down, or goes with its last dish.
  if (before[1].num > 1) {
    // The size of the order is left to chance, so both outcomes are covered: a line of 3 becomes
    // 2, and a line of 1 is removed from the list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].num, before[1].num - 1);
  } else {
    ASSERT_EQ(lines.size(), 1u);
  }
  EXPECT_EQ(lines[0].num, before[0].num);
  desk().GiveGoods(MakeGoods(K::bigDumpling));
  Run(0.3);
  // Being eaten first, then waiting, 0.5 apart.
  std::vector<float> heights;
  // The dish being eaten comes first in this order because it lies at the bottom, at height 0,
  // with the waiting dish above it.
  for (auto* list : {&desk().allEattingGood, &desk().allGood})
    for (auto& g : *list) heights.push_back(g->node()->localPosition().y);
  ASSERT_EQ(heights.size(), 2u);
  EXPECT_EQ(desk().allEattingGood.size(), 1u);
  EXPECT_FLOAT_EQ(heights[0], 0);
  EXPECT_FLOAT_EQ(heights[1], 0.5f);
}

TEST_F(DeskTest, ADishWaitsForTheBusyGuestTheTurnFallsOnEvenWhenOthersAreFree) {
  Start({.machinesOpen = {true}, .teach8 = true, .maxNpc = 4});
  // A party of three.
  for (int tries = 0; tries < 30; ++tries) {
    // The party's size is left to chance, so parties are turned away by hand until one of three
    // sits down. The assertion after the loop catches the case where none came.
    ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
    if (desk().nowDeal->allNPC.size() == 3) break;
    for (NPC* c : Customers(*desk().nowDeal)) pm::Destroy(c->node());
    desk().nowDeal = nullptr;
    desk().state = DeskState::none;
  }
  ASSERT_EQ(desk().nowDeal->allNPC.size(), 3u);
  std::vector<NPC*> guests = Customers(*desk().nowDeal);
  // The index keeps counting up, and its remainder by the party size names the guest whose turn it
  // is.
  int turn = desk().eatIndex % 3;
  // The guest whose turn it is is still busy with another dish.
  Goods* elsewhere = MakeGoods(K::bigDumpling);
  // The dish is handed straight to the guest and not through the desk, so the guest is busy while
  // the desk's turn has not moved and its lists know nothing of this dish.
  guests[turn]->GiveGoods(elsewhere, nullptr);
  desk().GiveGoods(MakeGoods(K::bigDumpling));
  Steps(10);
  EXPECT_EQ(desk().allGood.size(), 1u) << "the dish waits";
  EXPECT_TRUE(desk().allEattingGood.empty());
  // The other two are found by wrapping round: with turn 2 they are guests 0 and 1. Both are free,
  // and still neither may take the dish out of turn.
  EXPECT_FALSE(guests[(turn + 1) % 3]->IsEating());
  EXPECT_FALSE(guests[(turn + 2) % 3]->IsEating());
  // Once that guest's bite is over the dish goes to it, and the turn moves on.
  ASSERT_TRUE(StepUntil([&] { return !desk().allEattingGood.empty(); }, 5));
  EXPECT_TRUE(guests[turn]->IsEating());
  // The turn moves on when the dish is handed out and not when it is finished; after guest 2 it is
  // guest 0 again.
  EXPECT_EQ(desk().eatIndex % 3, (turn + 1) % 3);
}

TEST_F(DeskTest, EatingLastsTheClipAtTheAnimatorsSpeedAndEndsOnItsEvent) {
  struct Case {
    bool boost;
    float npcSpeed, animator;
  } cases[] = {{false, 1, 1}, {true, 1, 2}, {false, 1.5f, 1.5f}, {true, 1.5f, 3}};
  Start({});
  Run(3.1);  // past the online parameters, which set the customers' speed
  ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
  NPC* guest = desk().nowDeal->allNPC[0].get();
  pm::Animator* a = guest->anitor();
  const float clip = 1.6f;  // NPC_eat
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.boost) + " " + std::to_string(c.npcSpeed));
    // The boost is stored as the moment it ends, so a time 100 s ahead switches it on and 0
    // switches it off.
    user().eatSpeedTimer = c.boost ? GameSet::NowSeconds() + 100 : 0;
    game().NPCAniSpeed = c.npcSpeed;
    Steps(2);
    EXPECT_FLOAT_EQ(a->speed, c.animator);
    EXPECT_EQ(guest->powerEff->activeSelf(), c.boost);
    double from = engine->time().time;
    bool called = false;
    // The dish goes directly to the guest with its own callback, so the desk's order is untouched
    // and the same guest can eat once per case.
    guest->GiveGoods(MakeGoods(K::bigDumpling), [&] { called = true; });
    EXPECT_TRUE(guest->IsEating());
    ASSERT_TRUE(StepUntil([&] { return !guest->IsEating(); }, 10));
    EXPECT_TRUE(called);
    // The fixed delay is not shortened by speed, only the clip is: 1.6 s at speed 1, 0.8 s at
    // speed 2, and about 0.53 s at speed 3.
    EXPECT_NEAR(engine->time().time - from, NPC::kEatDelay + clip / c.animator, 0.06);
    EXPECT_EQ(a->GetInteger("state"), NPC::kSeated);
    EXPECT_FALSE(guest->eatEff->isPlaying());
  }
}

TEST_F(DeskTest, WithoutTheClipsEventAGuestNeverFinishesAndTheBillNeverComes) {
  // The customer's eating state plays the seated clip, which raises no event.
  nlohmann::json model = *pm::Resources::LoadJson("prefabs/characters/customer");
  nlohmann::json controller = *pm::Resources::LoadJson("anim/controllers/NPC");
  for (auto& s : controller["states"])
    if (s["name"] == "Eat") s["clip"] = "NPC_sit";
  // The altered controller is written into a copy of the customer model, and the result is stored
  // under a name of its own, so the real customer prefab stays as it was.
  model["children"][0]["components"][0]["controller"] = controller;
  pm::Resources::Put("prefabs/test/silentEater", model);
  // The list of customer models is replaced with this single one, so whichever guest comes is one
  // that cannot finish.
  Start({}, [this] { game().matter->npc = {PrefabRef{"prefabs/test/silentEater"}}; });
  ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
  NPC* guest = desk().nowDeal->allNPC[0].get();
  ServeAll(desk());
  // Twenty seconds is many times the length of a normal meal. The guest must still be eating,
  // which shows that no timer stands in for the clip's event.
  Run(20);
  EXPECT_TRUE(guest->IsEating());
  EXPECT_EQ(guest->anitor()->currentState(), "Eat");
  EXPECT_EQ(desk().state, DeskState::eatting);
  EXPECT_TRUE(desk().allCoin.empty());
}

// ---------------------------------------------------------------- the bill

TEST_F(DeskTest, TheDoubleCoinBoostCountsWhenTheLastDishIsEaten) {
  struct Case {
    bool atOrder, atEnd;
    int factor;
  } cases[] = {{false, true, 2}, {true, false, 1}, {false, false, 1}, {true, true, 2}};
  Start({});
  auto boost = [&](bool on) {
    user().doubleCoinTimer = on ? GameSet::NowSeconds() + 1000 : 0;
    Steps(1);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.atOrder) + " " + std::to_string(c.atEnd));
    boost(c.atOrder);
    ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
    int bill = desk().nowDeal->payNum;
    ServeAll(desk());
    // The dishes are already served but not yet eaten, so the boost changes between the order and
    // the moment the bill is settled.
    boost(c.atEnd);
    ASSERT_TRUE(StepUntil([&] { return desk().state == DeskState::takeMoney; }, 30));
    EXPECT_EQ(desk().nowDeal->payNum, bill * c.factor);
    // There is one coin on the table for each unit of the bill, after doubling.
    EXPECT_EQ(static_cast<int>(desk().allCoin.size()), bill * c.factor);
    desk().TakeMoney();
    ASSERT_TRUE(StepUntil([&] { return desk().state == DeskState::none; }, 2));
  }
}

TEST_F(DeskTest, TheBillLiesOnTheTableAsCoinsThatTheGuestsLeaveBehind) {
  Start({});
  ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
  std::vector<NPC*> guests = Customers(*desk().nowDeal);
  int bill = desk().nowDeal->payNum;
  ASSERT_NO_FATAL_FAILURE(EatUp(desk()));
  ASSERT_EQ(static_cast<int>(desk().allCoin.size()), bill);
  for (size_t i = 0; i < desk().allCoin.size(); ++i) {
    pm::Node* coin = desk().allCoin[i].get();
    EXPECT_EQ(coin->parent(), desk().FoodNode.get());
    EXPECT_EQ(coin->tag, "Coin");
    EXPECT_TRUE(coin->GetComponent<pm::Rigidbody>());
  }
  EXPECT_TRUE(desk().eff->isPlaying());
  // Dishes and coins share this node as their parent, so equal counts mean that no dish was left
  // among the coins.
  EXPECT_EQ(desk().FoodNode->childCount(), desk().allCoin.size()) << "the dishes are gone";
  // The guests walk out and are gone at the exit.
  for (NPC* g : guests) EXPECT_EQ(g->anitor()->GetInteger("state"), NPC::kWalking);
  // The guests are destroyed at the exit, which would leave the plain pointers dangling. Handles
  // turn false instead and can be polled safely while they walk.
  std::vector<pm::Handle<NPC>> left;
  for (NPC* g : guests) left.push_back(pm::Handle<NPC>::From(g));
  ASSERT_TRUE(StepUntil([&] { return std::none_of(left.begin(), left.end(), [](auto& h) { return bool(h); }); }, 20));
  EXPECT_TRUE(desk().needKill.empty());
  // The coins rest on the table, stacked, and once still they need no physics.
  Run(1);
  float top = desk().FoodNode->position().y;
  for (auto& c : desk().allCoin) {
    EXPECT_GE(c->position().y, top - 0.01f);
    // The pile may be as high as 0.09 per coin, so a bill of 10 has to stay within 0.9 of the
    // table top.
    EXPECT_LT(c->position().y, top + 0.09f * static_cast<float>(bill));
    EXPECT_FALSE(c->GetComponent<pm::Rigidbody>()->enabled());
  }
  // Resting coins still burst and fly when collected.
  int before = user().Coin;
  desk().TakeMoney();
  Run(0.6);
  EXPECT_EQ(user().Coin, before + bill);
  // The first coin must be more than a unit above the table, so having its physics switched off
  // while resting did not keep it from being thrown up.
  EXPECT_GT(desk().FoodNode->GetChild(0)->position().y, top + 1.0f);
}

TEST_F(DeskTest, TouchingAnyOneCoinCollectsTheWholeBillWhenTheFirstCoinLands) {
  struct Case {
    const char* which;
    // Each case picks its coin from the pile's size, since the bill differs from round to round:
    // with 7 coins the picks are 0, 6 and 3.
    size_t (*index)(size_t coins);
  } cases[] = {{"the bottom coin", [](size_t) -> size_t { return 0; }},
               {"the top coin", [](size_t n) { return n - 1; }},
               {"one in the middle", [](size_t n) { return n / 2; }}};
  Start({});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.which);
    ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
    ASSERT_NO_FATAL_FAILURE(EatUp(desk()));
    int bill = desk().nowDeal->payNum;
    int before = user().Coin;
    pm::Node* coin = desk().allCoin[c.index(desk().allCoin.size())].get();
    // The contact is reported to the player directly, so the result does not depend on where the
    // avatar stands or on the coins' physics.
    player().OnTriggerEnter(coin->GetComponent<pm::Collider>());
    // The party is let go at the touch, but the desk stays in takeMoney until the first coin
    // lands. In that short time there are coins on the table and no party.
    EXPECT_EQ(desk().nowDeal, nullptr);
    Run(CoinBurst::kScatterTime - 0.05);
    EXPECT_EQ(user().Coin, before) << "credited when the first coin lands, not before";
    EXPECT_EQ(desk().state, DeskState::takeMoney);
    Run(0.1);
    EXPECT_EQ(user().Coin, before + bill);
    EXPECT_EQ(desk().state, DeskState::none);
    EXPECT_TRUE(desk().allCoin.empty());
    EXPECT_EQ(desk().allOrder.size() + (desk().nowDeal ? 1 : 0), 2u) << "the queue is filled again";
  }
}

TEST_F(DeskTest, TheTutorialHearsEachDishTheBillAndItsCollectionAtTheirStart) {
  Start({});
  // The game's own tutorial is dropped first, so that the slots set below are the ones the desk
  // invokes.
  DropTutorial();
  struct Heard {
    int dishes = 0, bills = 0, collections = 0;
  } heard;
  // Each slot reports what the desk had done when it was invoked.
  std::vector<std::string> order;
  game().Teach_8_Call = [&] {
    ++heard.dishes;
    order.push_back("dish, " + std::to_string(desk().allGood.size()) + " on the table");
  };
  game().Teach_8_2_Call = [&] {
    ++heard.bills;
    order.push_back("bill, " + std::to_string(desk().allCoin.size()) + " coins");
  };
  game().Teach_9_Call = [&] {
    ++heard.collections;
    order.push_back(std::string("collect, ") + (desk().nowDeal ? "unpaid" : "paid"));
  };
  ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
  ASSERT_NO_FATAL_FAILURE(EatUp(desk()));
  desk().TakeMoney();
  // Both calls come without a step between them, so the second one meets the desk with its burst
  // already begun.
  desk().TakeMoney();  // a second touch during the burst is no second collection
  EXPECT_EQ(heard.dishes, 1) << "one guest, one dish before the eighth lesson";
  EXPECT_EQ(heard.bills, 1);
  EXPECT_EQ(heard.collections, 1);
  // Each report shows the state before the desk acts: the dish is not yet on the table, no coin is
  // laid out yet, and the party is still held as unpaid. Moving a call after its action would
  // change these texts.
  EXPECT_EQ(order, (std::vector<std::string>{"dish, 0 on the table", "bill, 0 coins", "collect, unpaid"}));
}

TEST_F(DeskTest, CollectingAgainDuringTheBurstCreditsNothingMore) {
  Start({});
  ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
  ASSERT_NO_FATAL_FAILURE(EatUp(desk()));
  int bill = desk().nowDeal->payNum;
  int before = user().Coin;
  pm::Collider* volume = DeskVolume(desk());
  // Setting the take timer to zero lets the next contact act at once and not wait for the
  // carrier's next tick.
  player().SetTakeTimer(*volume, 0);
  player().DealColliderStay(volume);
  Run(0.2);
  // Stepping out and in again while the coins are in the air.
  pm::Node* coin = desk().allCoin[0].get();
  // Three ways to collect are tried while the coins are in the air: touching a coin, staying in
  // the desk's volume, and calling the desk directly. The bill may still be credited only once.
  player().OnTriggerEnter(coin->GetComponent<pm::Collider>());
  player().SetTakeTimer(*volume, 0);
  player().DealColliderStay(volume);
  desk().TakeMoney();
  Run(2);
  EXPECT_EQ(user().Coin, before + bill);
}

TEST_F(DeskTest, CollectedCoinsFlyToTheAvatarAndPulseIt) {
  Start({});
  ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
  ASSERT_NO_FATAL_FAILURE(EatUp(desk()));
  // The handles are copied because the desk empties its own list when the first coin lands, while
  // the coins themselves are still flying.
  std::vector<pm::Handle<pm::Node>> coins = desk().allCoin;
  // The avatar stands beside the table.
  player().node()->SetPosition(desk().node()->position() + pm::Vector3(0, 0, -2));
  desk().TakeMoney();
  Run(CoinBurst::kScatterTime + CoinBurst::kFlyAfter + 0.05);
  Coin* flying = coins[0]->GetComponent<Coin>();
  EXPECT_EQ(flying->target.get(), player().coinNode.get());
  EXPECT_GE(flying->Speed, 12);
  EXPECT_LE(flying->Speed, 17);
  bool pulsed = false;
  // The pulse is short, so the avatar's scale is looked at every sixtieth of a second for up to
  // two seconds; a single look after the flight could miss it.
  for (int i = 0; i < 120 && !pulsed; ++i) {
    Run(1.0 / 60);
    pulsed = player().node()->localScale().x > 1.0f;
  }
  EXPECT_TRUE(pulsed);
  Run(2);
  for (auto& c : coins) EXPECT_FALSE(c) << "every coin arrived";
}

// A flying coin steers from where it is: moved with its pile's parent or on
// its own mid-flight, it flies on from there, not from where it last was.
TEST_F(DeskTest, AFlyingCoinMovedMidFlightFliesOnFromWhereItWasMoved) {
  Start({});
  ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
  ASSERT_NO_FATAL_FAILURE(EatUp(desk()));
  std::vector<pm::Handle<pm::Node>> coins = desk().allCoin;
  // The avatar stands farther off than in the test above, so the coin is still in flight through
  // both moves.
  player().node()->SetPosition(desk().node()->position() + pm::Vector3(0, 0, -8));
  desk().TakeMoney();
  Run(CoinBurst::kScatterTime + CoinBurst::kFlyAfter + 0.05);
  pm::Node* coin = coins[0].get();
  ASSERT_TRUE(coin);
  ASSERT_TRUE(coin->GetComponent<Coin>()->target);
  // This is how far the coin flies in one frame: at speed 12 it is 0.2.
  const float step = coin->GetComponent<Coin>()->Speed / 60.0f;
  const pm::Vector3 shift(0, 3, 0);
  for (bool parent : {true, false}) {
    SCOPED_TRACE(parent ? "its parent moved" : "itself moved");
    // Lifting the parent by 3 lifts the coin by the same amount, so the expected place is the same
    // in both cases and is worked out before the move.
    const pm::Vector3 moved = coin->position() + shift;
    if (parent)
      coin->parent()->SetPosition(coin->parent()->position() + shift);
    else
      coin->SetPosition(moved);
    Run(1.0 / 60);
    ASSERT_TRUE(coins[0]) << "still flying";
    // At speed 12 the coin may be at most 0.3 from where it was put. Had it gone on from its old
    // place, it would be close to 3 away.
    EXPECT_LE(pm::Vec::Distance(coin->position(), moved), step * 1.5f);
  }
}

TEST_F(DeskTest, APartyWithNoMachineToOrderFromLeavesAndTheNextOneComes) {
  Start({.machinesOpen = {false, false, false}});
  ASSERT_TRUE(StepUntil([&] { return desk().nowDeal != nullptr; }, 1));
  // Sharing ownership keeps the first party's data alive after the desk has dropped it, so that it
  // can be told from the next party and its empty order can be read.
  std::shared_ptr<PartNPCData> first = desk().nowDeal;
  NPC* guest = first->allNPC[0].get();
  int coins = user().Coin;
  // The guests are set on their seats to spare the walk, so the whole visit fits into the one
  // second allowed below.
  for (auto& h : first->allNPC) h->node()->SetPosition(h->posData.SitPos->position());
  // It sits, orders nothing, pays nothing and goes; the desk takes the next party.
  ASSERT_TRUE(StepUntil([&] { return desk().nowDeal && desk().nowDeal != first; }, 1));
  EXPECT_TRUE(first->allOrder.empty());
  EXPECT_EQ(desk().state, DeskState::none);
  EXPECT_TRUE(desk().allCoin.empty());
  EXPECT_EQ(desk().FoodNode->childCount(), 0u);
  EXPECT_EQ(user().Coin, coins);
  EXPECT_EQ(guest->anitor()->GetInteger("state"), NPC::kWalking);
  EXPECT_FALSE(desk().headUI->AllUINode->activeSelf());
}

// ---------------------------------------------------------------- the VIP desk

TEST_F(DeskTest, TheVipGuestComesTwoMinutesAfterTheDeskRisesAndTwoMinutesAfterEachBill) {
  Start({.machinesOpen = {true, true}});
  ASSERT_TRUE(vip().node()->activeSelf()) << "raised at the first display";
  // The wait stops one second short to show that the guest does not come early, and the next check
  // gives two seconds for the arrival itself.
  Run(Desk::kVipWait - 1);
  EXPECT_FALSE(vip().nowDeal);
  EXPECT_TRUE(vip().allOrder.empty());
  ASSERT_TRUE(StepUntil([&] { return vip().nowDeal != nullptr; }, 2));
  ASSERT_EQ(vip().nowDeal->allNPC.size(), 1u);
  NPC* guest = vip().nowDeal->allNPC[0].get();
  EXPECT_EQ(guest->posData.SitPos.get(), vip().allSitEatPos[0].SitPos.get());
  ASSERT_NO_FATAL_FAILURE(SeatParty(vip()));
  // Twice as much of each, three times the bill.
  int value = 0;
  for (auto& line : vip().nowDeal->allOrder) {
    // Counts are already doubled when the party orders, so 1 to 4 dishes become 2 to 8 and an odd
    // number would mean the doubling was missed.
    EXPECT_EQ(line.num % 2, 0);
    EXPECT_GE(line.num, 2);
    EXPECT_LE(line.num, 8);
    value += line.num * SellNum(line.kind);
  }
  ASSERT_NO_FATAL_FAILURE(EatUp(vip()));
  // The value is built from the doubled counts and then tripled: lines of 2 and 4 dishes at prices
  // a and b give 3 * (2a + 4b).
  EXPECT_EQ(vip().nowDeal->payNum, 3 * value);
  int before = user().Coin;
  player().SetTakeTimer(*DeskVolume(vip()), 0);
  player().DealColliderStay(DeskVolume(vip()));
  Run(0.6);
  EXPECT_EQ(user().Coin, before + 3 * value);
  // With the 0.6 s already run, this comes to 1.4 s less than the full wait since the collection,
  // so the seat must still be empty.
  Run(Desk::kVipWait - 2);
  EXPECT_FALSE(vip().nowDeal);
  ASSERT_TRUE(StepUntil([&] { return vip().nowDeal != nullptr; }, 3));
}

// ---------------------------------------------------------------- the order bubble

TEST_F(DeskTest, TheBubbleShowsWhatIsStillWantedAndKeepsItsEntries) {
  Start({.machinesOpen = {true, true, true}, .teach8 = true, .maxNpc = 3});
  DeskHeadUI& bubble = *desk().headUI;
  EXPECT_EQ(bubble.node()->parent(), gm().DeskHeadUI.get());
  EXPECT_FALSE(bubble.AllUINode->activeSelf());
  ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
  Steps(1);
  EXPECT_TRUE(bubble.AllUINode->activeSelf());
  auto entries = [&] {
    std::vector<std::pair<std::string, std::string>> out;
    // Entries of finished lines are hidden and kept for later, so only the active ones count as
    // shown.
    for (const auto& e : bubble.ItemNode->children())
      if (e->activeSelf())
        out.push_back(
            {e->Find("head")->GetComponent<pm::Image>()->sprite, e->Find("num")->GetComponent<pm::Text>()->text});
    return out;
  };
  // The expected text is built from the desk's live order each time it is called, so the same
  // comparison serves before and after each dish.
  auto expected = [&] {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& line : desk().nowDeal->allOrder)
      out.push_back({"icon:" + EnumName(line.kind), std::to_string(line.num)});
    return out;
  };
  EXPECT_EQ(entries(), expected());
  size_t made = bubble.ItemNode->childCount();
  EXPECT_EQ(made, 3u);
  // A served line counts down; a finished line drops out; the entries are reused.
  while (desk().nowDeal->allOrder.front().num > 1) desk().GiveGoods(MakeGoods(K::bigDumpling));
  EXPECT_EQ(entries(), expected());
  desk().GiveGoods(MakeGoods(K::bigDumpling));
  EXPECT_EQ(entries(), expected());
  // The first line's last dish has been served, so two of the three entries remain visible while
  // the number of entries made stays the same.
  EXPECT_EQ(entries().size(), 2u);
  EXPECT_EQ(bubble.ItemNode->childCount(), made);
  // It sits over the desk's anchor on screen.
  Run(0.05);
  pm::Vector2 at = pm::RectTransform::WorldToScreenPoint(*gm().mainCam, desk().UINode->position());
  pm::Vector2 placed = bubble.node()->GetComponent<pm::RectTransform>()->GetScreenRect().min();
  EXPECT_NEAR(placed.y, at.y, 2.0f);
  // Where nothing is drawn it stays where it was: only the picture would show the move.
  auto screenOf = [&] { return bubble.node()->GetComponent<pm::RectTransform>()->GetScreenRect().min(); };
  engine->SetDrawing(false);
  desk().UINode->SetPosition(desk().UINode->position() + pm::Vector3(0, 1, 0));
  Run(0.05);
  // The anchor has moved up by one unit, yet the bubble's place must be exactly the old one. After
  // drawing resumes it has to follow by more than 10 pixels.
  EXPECT_EQ(screenOf(), placed);
  engine->SetDrawing(true);
  Run(0.05);
  EXPECT_GT(screenOf().y, placed.y + 10);
  ServeAll(desk());
  Steps(1);
  EXPECT_FALSE(bubble.AllUINode->activeSelf());
}

// ---------------------------------------------------------------- carriers at the real desk

TEST_F(DeskTest, TheAvatarServesOneDishPerLineEachTickAndStaffNeverCollect) {
  Start({.machinesOpen = {true, true}, .teach8 = true});
  ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
  auto& lines = desk().nowDeal->allOrder;
  int wanted = lines[0].num + lines[1].num;
  // The avatar carries four of each kind. On the first map a line asks for at most 3, so there is
  // always something left over that the desk must refuse.
  for (int i = 0; i < 4; ++i) {
    for (K k : {K::KFC, K::bigDumpling}) {
      Goods* g = MakeGoods(k);
      g->node()->SetParent(player().takingGoodsNode.get(), false);
      player().takingGoods.push_back(pm::Handle<Goods>::From(g));
    }
  }
  int served = 0;
  pm::Collider* volume = DeskVolume(desk());
  // The limit of 20 ends the loop should serving never complete the order. The party is checked as
  // well because the order belongs to it.
  while (desk().nowDeal && !desk().nowDeal->allOrder.empty() && served < 20) {
    size_t before = player().takingGoods.size();
    size_t lineCount = desk().nowDeal->allOrder.size();
    player().SetTakeTimer(*volume, 0);
    player().DealColliderStay(volume);
    size_t given = before - player().takingGoods.size();
    // One tick gives at most one dish for each line still open: two lines of 2 and 3 take three
    // ticks, giving 2, 2 and 1.
    EXPECT_LE(given, lineCount);
    EXPECT_GE(given, 1u);
    served += static_cast<int>(given);
  }
  EXPECT_EQ(served, wanted);
  EXPECT_EQ(static_cast<int>(player().takingGoods.size()), 8 - wanted) << "nothing more than was ordered";
  ASSERT_TRUE(StepUntil([&] { return desk().state == DeskState::takeMoney; }, 30));
  int before = user().Coin;
  // A worker in the desk's volume collects nothing (the avatar does).
  pm::Node* staff = engine->activeScene().CreateNode("Staff");
  auto* worker = staff->AddComponent<FakeWorker>();
  // Fifty contacts in a row rule out that a worker is merely waiting for its timer to run out.
  for (int i = 0; i < 50; ++i) worker->DealColliderStay(volume);
  Run(1);
  EXPECT_EQ(desk().state, DeskState::takeMoney);
  EXPECT_EQ(user().Coin, before);
}

// ---------------------------------------------------------------- coin piles

class CoinPileTest : public DeskWorld {
 protected:
  GiveCoin* MakePile(int coins) {
    pm::Node* n = game().matter->giveCoin.Instantiate(map().node());
    n->SetPosition({5, 0, 5});
    auto* pile = n->GetComponent<GiveCoin>();
    // The value is given after the pile is placed, and this call is also what builds the coin
    // models, so a pile is complete when it is returned.
    pile->SetState(coins);
    return pile;
  }
};

TEST_F(CoinPileTest, APileShowsOneModelPerTwoCoinsAQuarterApart) {
  Start({});
  struct Case {
    int coins;
    size_t models;
  } cases[] = {{100, 50}, {50, 25}, {21, 10}, {2, 1}};
  for (const auto& c : cases) {
    GiveCoin* pile = MakePile(c.coins);
    ASSERT_EQ(pile->allCoin.size(), c.models) << c.coins;
    for (size_t i = 0; i < c.models; ++i) {
      EXPECT_EQ(pile->allCoin[i]->parent(), pile->coinNode.get());
      EXPECT_FLOAT_EQ(pile->allCoin[i]->localPosition().y, 0.25f * static_cast<float>(i));
    }
    // Loading again replaces the models.
    pile->SetState(c.coins);
    // Replaced models are not gone until the world has run on a little, so counting the children
    // at once could include the old ones.
    Run(0.02);
    EXPECT_EQ(pile->coinNode->childCount(), c.models) << c.coins;
  }
}

TEST_F(CoinPileTest, ThePileCreditsItsValueOnceWhenTheFirstModelLandsAndGoesAfterThreeSeconds) {
  Start({});
  GiveCoin* pile = MakePile(100);
  // The pile destroys itself in the end, so its node is followed by a handle that can be tested
  // after it is gone.
  pm::Handle<pm::Node> node = pile->node()->handle();
  pm::Collider* volume = pile->colliderSelf.get();
  int before = user().Coin;
  player().SetTakeTimer(*volume, 0);
  player().DealColliderStay(volume);
  // Taking is blocked from the first contact, while the credit comes about half a second later:
  // not yet at 0.45 s, but done at 0.55 s.
  EXPECT_FALSE(pile->canTake);
  EXPECT_EQ(pm::Audio::nullBackend()->played.back()->clip, "takeCoinAudio");
  Run(0.45);
  EXPECT_EQ(user().Coin, before);
  Run(0.1);
  EXPECT_EQ(user().Coin, before + 100);
  EXPECT_TRUE(user().allMapLevelData[0].takedMoney);
  EXPECT_FALSE(volume->enabled());
  // Touching it again while its coins fly credits nothing.
  pile->TakeMoney();
  player().SetTakeTimer(*volume, 0);
  player().DealColliderStay(volume);
  Run(2.0);
  EXPECT_EQ(user().Coin, before + 100);
  // By now 2.55 s have passed since the contact and the pile is still there; the half second that
  // follows takes it past the 3 s mark.
  EXPECT_TRUE(node);
  Run(0.5);
  EXPECT_FALSE(node) << "gone three seconds after the collection began";
}

TEST_F(CoinPileTest, StaffLeavePilesAlone) {
  Start({});
  GiveCoin* pile = MakePile(10);
  auto* worker = engine->activeScene().CreateNode("Staff")->AddComponent<FakeWorker>();
  for (int i = 0; i < 50; ++i) worker->DealColliderStay(pile->colliderSelf.get());
  EXPECT_TRUE(pile->canTake);
}

TEST_F(CoinPileTest, ABurstWithNoCoinToLandStillCredits) {
  Start({});
  int before = user().Coin;
  GiveCoin* pile = MakePile(1);  // no model for a single coin
  pile->TakeMoney();
  // No time is run before this check: with no model whose landing could trigger the credit, it has
  // to be given within the call itself.
  EXPECT_EQ(user().Coin, before + 1);
}

TEST_F(CoinPileTest, AFlyingCoinWhoseTargetIsGoneStaysWhereItIs) {
  Start({});
  pm::Node* coin = game().matter->coinRG.Instantiate(map().node());
  // A kinematic body is not pulled down by gravity, so any movement comes from the flight alone
  // and the exact comparison at the end can hold.
  coin->GetComponent<pm::Rigidbody>()->isKinematic = true;
  coin->SetPosition({3, 2, 3});
  pm::Node* target = engine->activeScene().CreateNode("Target");
  target->SetPosition({3, 2, -20});
  coin->GetComponent<Coin>()->SetState(target);
  Run(0.1);
  pm::Vector3 moved = coin->position();
  EXPECT_LT(moved.z, 3 - 0.5f);
  pm::Destroy(target);
  Run(0.5);
  EXPECT_EQ(coin->position(), moved);
}

// A flying coin turns to face where it flies, on edge: its forward points at
// the target and its face stands upright (its up lies flat), whichever way
// the target lies.
TEST_F(CoinPileTest, AFlyingCoinFacesItsTargetOnEdge) {
  Start({});
  // The directions cover level flight, flight up and to the side, and flight slightly downwards.
  // The shortest is about 12.4 long, and a coin at the top speed of 17 covers only 4.25 in the
  // quarter second below.
  for (pm::Vector3 way : {pm::Vector3(0, 0, -20), pm::Vector3(15, 4, 10), pm::Vector3(-12, -1, 3)}) {
    SCOPED_TRACE(testing::Message() << way.x << " " << way.y << " " << way.z);
    pm::Node* coin = game().matter->coinRG.Instantiate(map().node());
    coin->GetComponent<pm::Rigidbody>()->isKinematic = true;
    coin->SetPosition({3, 2, 3});
    pm::Node* target = engine->activeScene().CreateNode("Target");
    target->SetPosition(coin->position() + way);
    coin->GetComponent<Coin>()->SetState(target);
    Run(0.25);
    ASSERT_TRUE(coin->GetComponent<Coin>()->target) << "still on its way";
    pm::Vector3 toTarget = glm::normalize(target->position() - coin->position());
    // A dot product of 0.99 allows the coin to point about 8 degrees off its target.
    EXPECT_GT(glm::dot(coin->forward(), toTarget), 0.99f);
    EXPECT_NEAR(coin->up().y, 0.0f, 0.02f);
    pm::Destroy(coin);
    pm::Destroy(target);
    // A short run lets both deletions take effect before the next coin and target are made.
    Run(0.02);
  }
}

// ---------------------------------------------------------------- the dump

TEST_F(DeskTest, TheDumpListsDesksAndPiles) {
  Start({.machinesOpen = {true}});
  ASSERT_NO_FATAL_FAILURE(SeatParty(desk()));
  pm::Node* pile = game().matter->giveCoin.Instantiate(map().node());
  pile->GetComponent<GiveCoin>()->SetState(20);
  nlohmann::json j = pm::DumpRegistry::Build("desks");
  const auto& desks = j["map"]["desks"];
  // The map has two desks: the ordinary one comes first with index 0, and the VIP desk follows
  // with index -1.
  ASSERT_EQ(desks.size(), 2u);
  EXPECT_EQ(desks[0]["index"], 0);
  EXPECT_EQ(desks[0]["vip"], false);
  EXPECT_EQ(desks[0]["visible"], true);
  EXPECT_EQ(desks[0]["state"], "eatting");
  EXPECT_EQ(desks[0]["customers"], desk().nowDeal->allNPC.size());
  EXPECT_EQ(desks[0]["orders"][0]["kind"], "bigDumpling");
  EXPECT_EQ(desks[0]["orders"][0]["num"], desk().nowDeal->allOrder[0].num);
  EXPECT_EQ(desks[0]["coins"], 0);
  EXPECT_EQ(desks[1]["index"], -1);
  EXPECT_EQ(desks[1]["vip"], true);
  ASSERT_EQ(j["map"]["coinPiles"].size(), 1u);
  // The dump gives the pile's value and not the number of its models, which would be 10 here.
  EXPECT_EQ(j["map"]["coinPiles"][0]["coins"], 20);
  EXPECT_EQ(j["map"]["coinPiles"][0]["pos"].size(), 3u);
}

}  // namespace
