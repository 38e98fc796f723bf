/*
 * Drives the avatar and a worker through trigger volumes and checks what follows: goods stacked
 * and handed over, coins paid and collected, offers opened, plus the avatar's steering, dance and
 * model. The tests call the enter, stay and exit handlers themselves, so where a carrier stands
 * does not matter. Goods go from the machine's output to the carrier's takingGoods and on to a
 * machine, desk or bin whenever the timer kept for that volume runs out; Tick forces this, so
 * exchanges can be counted without waiting. Paying runs on a separate timer of the avatar. Results
 * are read from the doubles' counters, the save data and the recorded sounds.
 */
#include <gtest/gtest.h>

#include "characters/PlayerSkin.h"
#include "core/PopUpPanel.h"
#include "core/SceneWorld.h"
#include "floor/StationsMap.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/services/Analytics.h"
#include "platform/ui/RectTransform.h"

namespace {

using K = AllGoodsKind;

// The avatar (and a worker) on a map of station doubles; the tests put the
// carriers into trigger volumes by calling the engine's handlers directly.
class CarrierTest : public SceneWorld {
 protected:
  void SetUp() override {
    SceneWorld::SetUp();
    StartGame([this] {
      UseMap(0, StationsMap(0));
      PriceStationsMap(*game().matter, 0);
    });
    // These pointers are borrowed from components on the map's nodes and looked up again for each
    // test, so they must not be used after the map is replaced.
    machine = map().node()->Find("M0")->GetComponent<Machine>();
    truck = map().node()->Find("Truck")->GetComponent<FakeTruck>();
    desk = map().node()->Find("D0")->GetComponent<FakeDesk>();
    worker = map().node()->Find("W0")->GetComponent<FakeWorker>();
  }
  // Stays in `volume` for `steps` fixed steps.
  void Stay(People& who, pm::Collider* volume, int steps = 1) {
    // Timers run at their own pace here, 0.02 s a stay: 100 steps stand for 2 s in the volume,
    // with no need to run the engine clock.
    for (int i = 0; i < steps; ++i) who.DealColliderStay(volume);
  }
  // One exchange tick from now: the take timer runs out on this stay.
  void Tick(People& who, pm::Collider* volume) {
    // Only this volume's clock is set to zero; the clocks of other volumes and the avatar's pay
    // timer stay as they are.
    who.SetTakeTimer(*volume, 0);
    who.DealColliderStay(volume);
  }
  // Enters `volume` and stays in it for 100 fixed steps; the pay ticks made
  // (each one restarts the avatar's pay timer).
  int PayTicks(pm::Collider* volume) {
    // Entering has to come first: it puts the pay interval back to 0.4 s and lets the avatar pay
    // again if paying was switched off.
    player().OnTriggerEnter(volume);
    int ticks = 0;
    for (int step = 0; step < 100; ++step) {
      float before = player().payTimer;
      player().DealColliderStay(volume);
      // The timer counts down during a stay, so a higher value than before can only come from a
      // restart. A step from 0.40 to 0.38 is no payment.
      if (player().payTimer > before) ++ticks;
    }
    return ticks;
  }
  // Puts a dish on top of the machine's output stack.
  void Cook(K kind) { machine->outGoods.push_back(pm::Handle<Goods>::From(MakeGoods(kind))); }
  // Takes `kinds` from the machine's output, one tick each, and lets the moves end.
  void Carry(std::initializer_list<K> kinds) {
    // The top of the output stack is taken first.
    for (auto k = std::rbegin(kinds); k != std::rend(kinds); ++k) Cook(*k);
    // The loop below ends when the output is empty, so `kinds` must fit into the free places of
    // the stack: a full avatar takes nothing and the loop would not end. Goods already waiting in
    // the output are taken along too.
    pm::Collider* out = Volume("MachineOut");
    while (!machine->outGoods.empty()) Tick(player(), out);
    Run(0.2);
  }
  // The machine's raw goods in the order they arrived, as plain pointers, so that a test can tell
  // two items of one kind apart.
  std::vector<Goods*> Given() {
    std::vector<Goods*> out;
    for (auto& g : machine->rawGoods) out.push_back(g.get());
    return out;
  }
  // Heights of the carried items within the stack, bottom first; they are local, so the avatar's
  // own position does not enter into them.
  std::vector<float> Heights() {
    std::vector<float> out;
    for (auto& g : player().takingGoods) out.push_back(g->node()->localPosition().y);
    return out;
  }
  Machine* machine = nullptr;
  FakeTruck* truck = nullptr;
  FakeDesk* desk = nullptr;
  FakeWorker* worker = nullptr;
};

TEST_F(CarrierTest, TakenItemsStackBottomFirstSevenTenthsApart) {
  Carry({K::wheat, K::chicken, K::wheat});
  EXPECT_EQ(Stack(), (std::vector<K>{K::wheat, K::chicken, K::wheat}));
  // An item's height is its index times 0.7, so the third lies at 1.4. Carry has waited for the
  // moves to end, which this exact comparison needs.
  EXPECT_EQ(Heights(), (std::vector<float>{0, 0.7f, 1.4f}));
  EXPECT_EQ(pm::Audio::nullBackend()->played.back()->clip, "takeGoodAudio");
}

TEST_F(CarrierTest, AMachineGetsTheLowestItemOfItsKind) {
  Carry({K::wheat, K::chicken, K::wheat});
  // Remembered before the exchange, since afterwards index 0 holds the chicken.
  Goods* bottom = player().takingGoods[0].get();
  machine->rawKind = K::wheat;
  Tick(player(), Volume("Machine"));
  ASSERT_EQ(Given().size(), 1u);
  // Both wheats have the same kind, so only the pointer shows that the lower one went and not the
  // top one.
  EXPECT_EQ(Given()[0], bottom);
  EXPECT_EQ(Stack(), (std::vector<K>{K::chicken, K::wheat}));
  // The rest closes the gap at once, with no time run in between: the chicken drops from 0.7 to 0
  // and the wheat from 1.4 to 0.7.
  EXPECT_EQ(Heights(), (std::vector<float>{0, 0.7f}));
  // A kind the stack does not hold, or a full machine, takes nothing.
  machine->rawKind = K::Fish;
  Tick(player(), Volume("Machine"));
  machine->rawKind = K::wheat;
  // One item is already inside from the exchange above, so a limit of 1 leaves no room.
  machine->config.goodsMax = 1;  // full
  Tick(player(), Volume("Machine"));
  EXPECT_EQ(Given().size(), 1u);
}

TEST_F(CarrierTest, MachineExchangesCallTheirTutorialSlotsForTheAvatarOnly) {
  struct Case {
    const char* what;
    const char* zone;
    K raw;
    bool avatar;
    // How often each tutorial slot must be called: Teach_7_Call for a take, Teach_6_Call for any
    // delivery, Teach_PutOnChicken for chicken on top of that.
    int take, put, chicken;
    // Null means that the exchange must play no sound.
    const char* sound;
  } cases[] = {{"dish taken", "MachineOut", K::wheat, true, 1, 0, 0, "takeGoodAudio"},
               {"wheat put in", "Machine", K::wheat, true, 0, 1, 0, "putGoodAudio"},
               {"chicken put in", "Machine", K::chicken, true, 0, 1, 1, "putGoodAudio"},
               {"a worker's chicken", "Machine", K::chicken, false, 0, 0, 0, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int take = 0, put = 0, chicken = 0;
    // The slots are set again each round because they count into this round's local variables.
    game().Teach_7_Call = [&] { ++take; };
    game().Teach_6_Call = [&] { ++put; };
    game().Teach_PutOnChicken = [&] { ++chicken; };
    People& who = c.avatar ? static_cast<People&>(player()) : *worker;
    machine->rawKind = c.raw;
    // An empty machine has room for the item and makes Given() exactly that item afterwards.
    machine->rawGoods.clear();
    Cook(K::KFC);
    // The item is put on the stack by hand: fetching it with Carry would call the take slot and
    // play a sound before the counted tick, and would serve only the avatar.
    Goods* item = MakeGoods(c.raw);
    item->node()->SetParent(who.takingGoodsNode.get(), false);
    who.takingGoods.push_back(pm::Handle<Goods>::From(item));
    size_t sounds = pm::Audio::nullBackend()->played.count();
    Tick(who, Volume(c.zone));
    EXPECT_EQ(take, c.take);
    EXPECT_EQ(put, c.put);
    EXPECT_EQ(chicken, c.chicken);
    if (c.sound)
      EXPECT_EQ(pm::Audio::nullBackend()->played.back()->clip, c.sound);
    else
      EXPECT_EQ(pm::Audio::nullBackend()->played.count(), sounds);
    if (std::string(c.zone) == "Machine") EXPECT_EQ(Given(), std::vector<Goods*>{item}) << "staff deliver too";
    machine->outGoods.clear();
    // The nodes are destroyed while the list still leads to them; clearing it first would leave
    // them in the scene.
    for (auto& g : who.takingGoods) pm::Destroy(g->node());
    who.takingGoods.clear();
  }
}

TEST_F(CarrierTest, StandingOnAnUnlockPadPaysOneCoinEachPayTick) {
  auto* pad = map().node()->Find("D0Pad")->GetComponent<Unlock>();
  pm::Collider* volume = pad->node()->GetComponent<pm::Collider>();
  // With 100 coins a price of 1000 cannot be reached, so the pad stays unpaid for the whole count.
  game().matter->allMap[0].unlockData.allDeskUnlockPay[0] = 1000;
  user().Coin = 100;
  int ticks = PayTicks(volume);
  EXPECT_GT(ticks, 5);
  EXPECT_EQ(100 - user().Coin, ticks);
  // The save records the same amount that left the purse, so no coin is lost or counted twice on
  // the way.
  EXPECT_EQ(user().allMapLevelData[0].unlockData.allDeskUnlockPay[0], ticks);
}

TEST_F(CarrierTest, EachPayTickAtTheAvatarUpgradeTellsTheTutorial) {
  DropTutorial();
  int told = 0;
  game().Teach_UpgradePlayer = [&] { ++told; };
  pm::Collider* volume = Volume("PlayerUp");
  user().Coin = 100;
  int ticks = PayTicks(volume);
  EXPECT_GT(ticks, 2);
  // The slot is called once per tick, however many coins that tick moved; the line below only asks
  // that some were spent.
  EXPECT_EQ(told, ticks);
  EXPECT_LT(user().Coin, 100);
}

TEST_F(CarrierTest, ADeskGetsOneDishPerOrderLineEachTick) {
  struct Case {
    const char* what;
    std::vector<OrderData> order;
    std::vector<std::vector<K>> stackAfterEachTick;
  } cases[] = {
      {"two lines served at once", {{K::KFC, 2}, {K::Juice, 1}}, {{K::KFC}}},
      {"a finished line gives its place to the next one, served a tick later",
       {{K::KFC, 1}, {K::Juice, 1}},
       {{K::Juice, K::KFC}, {K::KFC}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // What the case before left on the stack would change which dish is found first.
    for (auto& g : player().takingGoods) pm::Destroy(g->node());
    player().takingGoods.clear();
    Carry({K::KFC, K::Juice, K::KFC});
    desk->state = DeskState::eatting;
    desk->nowDeal = std::make_shared<PartNPCData>();
    desk->nowDeal->allOrder = c.order;
    // The ticks work on one stack in turn. In the second case KFC, Juice, KFC loses its lower KFC,
    // which finishes the first line; Juice moves up but waits, and the second tick takes it,
    // leaving one KFC.
    for (const auto& expect : c.stackAfterEachTick) {
      Tick(player(), Volume("Desk"));
      EXPECT_EQ(Stack(), expect);
    }
  }
}

TEST_F(CarrierTest, OnlyTheAvatarCollectsABill) {
  desk->state = DeskState::takeMoney;
  // The worker goes first, while the bill is certainly still open, so a count of zero cannot be
  // due to the avatar having collected it.
  Tick(*worker, Volume("Desk"));
  EXPECT_EQ(desk->takeMoneys, 0);
  // A desk volume asked for without a second argument belongs to D0.
  Tick(player(), Volume("Desk"));
  EXPECT_EQ(desk->takeMoneys, 1);
  // "-1" is the VIP desk.
  auto* vip = map().node()->Find("VIP")->GetComponent<FakeDesk>();
  vip->state = DeskState::takeMoney;
  Tick(player(), Volume("Desk", "-1"));
  EXPECT_EQ(vip->takeMoneys, 1);
}

TEST_F(CarrierTest, TheBinTakesTheTopItemEachTickAndNothingFromAnEmptyStack) {
  pm::Collider* bin = Volume("Throw");
  Tick(player(), bin);
  EXPECT_TRUE(Stack().empty());
  Carry({K::wheat, K::chicken, K::Juice});
  // A handle turns false once its node is destroyed, where a plain pointer would dangle.
  pm::Handle<pm::Node> top = player().takingGoods.back()->node()->handle();
  Tick(player(), bin);
  EXPECT_EQ(Stack(), (std::vector<K>{K::wheat, K::chicken}));
  EXPECT_EQ(pm::Audio::nullBackend()->played.back()->clip, "throwGoodAudio");
  // The item leaves the stack on the tick itself, but its node lives on until the move to the bin
  // has ended.
  Run(0.2);
  EXPECT_FALSE(top) << "the thrown item is gone once it reached the bin";
  Tick(player(), bin);
  EXPECT_EQ(Stack(), std::vector<K>{K::wheat});
}

TEST_F(CarrierTest, CarryMoreLiftsTheLimitAndTheExcessStaysWhenItEnds) {
  int takeMax = player().config.takeMax;
  // The timer holds the moment the bonus ends, not its length. The avatar notices a change only
  // while the game runs, hence the short run after it.
  user().moreTakeTimer = GameSet::NowSeconds() + 100;
  Run(0.05);
  ASSERT_TRUE(player().moreTake);
  // Six items are two more than takeMax, which is 4; without the bonus this call would not come to
  // an end.
  Carry({K::KFC, K::KFC, K::KFC, K::KFC, K::KFC, K::KFC});
  EXPECT_EQ(static_cast<int>(Stack().size()), takeMax + 2);
  EXPECT_FALSE(gm().MaxNode->activeSelf());

  // Zero lies in the past, so the bonus is over; the two extra items are neither dropped nor taken
  // away.
  user().moreTakeTimer = 0;
  Run(0.05);
  EXPECT_FALSE(player().moreTake);
  EXPECT_TRUE(gm().MaxNode->activeSelf());
  // The marker sits on screen over the stack.
  pm::Vector3 above =
      player().takingGoodsNode->position() + pm::Vector3(0, static_cast<float>(takeMax) * 0.5f + 1.5f, 0);
  // With takeMax at 4 the point is 4 * 0.5 + 1.5 = 3.5 above the base of the stack. It follows the
  // limit, not the six items carried.
  pm::Vector2 at = pm::RectTransform::WorldToScreenPoint(*gm().mainCam, above);
  pm::Vector2 placed = gm().MaxNode->GetComponent<pm::RectTransform>()->GetScreenRect().min();
  EXPECT_NEAR(placed.y, at.y, 2.0f);
  Cook(K::KFC);
  // A dish is waiting and the tick is due, so only the overfull stack can stop the take.
  Tick(player(), Volume("MachineOut"));
  EXPECT_EQ(static_cast<int>(Stack().size()), takeMax + 2);
  EXPECT_EQ(machine->outGoods.size(), 1u);
}

// Each volume keeps its own exchange clock: a second volume the avatar
// stands in (a pad, where nothing is handed over) neither takes the output's
// ticks nor doubles them, whichever of the two hears its stay first.
TEST_F(CarrierTest, EveryVolumeKeepsItsOwnExchangeCadence) {
  auto takes = [&](std::vector<pm::Collider*> volumes) {
    for (auto& g : player().takingGoods) pm::Destroy(g->node());
    player().takingGoods.clear();
    // Without the bonus the stack would be full after four takes and the counts would measure the
    // limit instead of the cadence.
    user().moreTakeTimer = GameSet::NowSeconds() + 100;
    Run(0.05);
    // Forty dishes are more than two sources can hand over in the second that follows, so the
    // output never runs dry.
    for (int i = 0; i < 40; ++i) Cook(K::KFC);
    for (pm::Collider* v : volumes) player().OnTriggerEnter(v);
    // Fifty steps of 0.02 s make one second; in each step the volumes are heard in the order
    // given.
    for (int step = 0; step < 50; ++step)
      for (pm::Collider* v : volumes) player().DealColliderStay(v);
    for (pm::Collider* v : volumes) player().OnTriggerExit(v);
    machine->outGoods.clear();
    return Stack().size();
  };
  pm::Collider* out = Volume("MachineOut");
  size_t alone = takes({out});
  // One take per 0.15 s in a second, the first at once.
  EXPECT_GE(alone, 6u);
  // The range leaves room for 0.15 s not being a whole number of 0.02 s steps.
  EXPECT_LE(alone, 7u);
  pm::Collider* pad = Volume("TruckUp");
  EXPECT_EQ(takes({pad, out}), alone) << "the pad's stay comes first";
  EXPECT_EQ(takes({out, pad}), alone) << "the output's stay comes first";
  // Two sources at once: each hands over at its own cadence.
  pm::Collider* second = Volume("MachineOut");
  // Both volumes draw on the same machine, yet each has a clock of its own; one shared clock would
  // give about the single count.
  EXPECT_EQ(takes({out, second}), 2 * alone);
}

TEST_F(CarrierTest, StaffPayNothingAndOpenNothing) {
  user().Coin = 100;
  auto* pile = Volume("GiveCoin")->node()->AddComponent<FakeGiveCoin>();
  pm::Collider* pileVolume = pile->node()->GetComponent<pm::Collider>();
  desk->state = DeskState::takeMoney;
  for (int i = 0; i < 100; ++i) {
    worker->DealColliderStay(pileVolume);
    worker->DealColliderStay(Volume("Desk"));
    worker->DealColliderStay(Volume("MachineUp"));
  }
  // Offers open on entry and not during a stay, so the worker has to enter these volumes as well.
  worker->OnTriggerEnter(Volume("MoreTake"));
  worker->OnTriggerEnter(Volume("MachineUp"));
  EXPECT_EQ(pile->takeMoneys, 0);
  EXPECT_EQ(desk->takeMoneys, 0);
  EXPECT_EQ(game().nowLevelData().machine1.pay, 0);
  EXPECT_TRUE(gm().OpenPanels().empty()) << "no offer opens for staff";
  EXPECT_EQ(user().Coin, 100);
  // Gives a marker animation, had one been started, time to show in the scale.
  Run(0.25);
  EXPECT_FLOAT_EQ(machine->allUI->localScale().x, 1.0f) << "the upgrade marker stays as it is";
}

TEST_F(CarrierTest, TheAvatarCollectsACoinPileAndTheFirstMapCountsIt) {
  auto* pile = Volume("GiveCoin")->node()->AddComponent<FakeGiveCoin>();
  int slot = 0;
  game().Teach_1_Call = [&] { ++slot; };
  Tick(player(), pile->node()->GetComponent<pm::Collider>());
  EXPECT_EQ(pile->takeMoneys, 1);
  EXPECT_EQ(slot, 1);
  auto& events = static_cast<pm::MemoryAnalyticsSink&>(*pm::Services::Get().analytics).events;
  // Reading the last element of an empty list would be undefined, so the test stops here if
  // nothing was logged.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().event, "teach");
  EXPECT_EQ(events.back().params, (nlohmann::json{{"event", "take_coins"}}));
}

TEST_F(CarrierTest, ARipeFarmItemMetWithAFullStackIsLeftUntilTheAvatarComesAgain) {
  // Four items fill the stack, as takeMax is 4.
  Carry({K::wheat, K::wheat, K::wheat, K::wheat});
  pm::Collider* volume = Volume("Farm");
  auto* crop = volume->node()->AddComponent<FakeFarmItem>();
  crop->isReady = true;
  crop->ripe = MakeGoods(K::wheat);
  player().OnTriggerEnter(volume);
  Stay(player(), volume, 100);
  EXPECT_EQ(crop->takes, 0);
  machine->rawKind = K::wheat;
  // Handing over one wheat leaves a free place, so from here on only the missing entry keeps the
  // crop where it is.
  Tick(player(), Volume("Machine"));
  Stay(player(), volume, 100);
  EXPECT_EQ(crop->takes, 0) << "staying is not entering";
  player().OnTriggerEnter(volume);
  EXPECT_EQ(crop->takes, 1);
  EXPECT_EQ(Stack().size(), 4u);
}

// ---------------------------------------------------------------- the avatar's pay cadence and zones

TEST_F(CarrierTest, PayIntervalStartsAtFourTenthsAndShrinksBelowAnEightieth) {
  pm::Collider* pad = Volume("TruckUp");
  player().OnTriggerEnter(pad);
  EXPECT_EQ(truck->pad.starts, 1);
  // Entry alone sets the interval and the volume's take timer, before any stay.
  EXPECT_FLOAT_EQ(player().payNeedTime, 0.4f);
  EXPECT_FLOAT_EQ(player().TakeTimer(*pad), 0.2f);
  std::vector<int> payStepsAt;
  for (int step = 0; step < 150; ++step) {
    int before = truck->pad.pays;
    player().DealColliderStay(pad);
    if (truck->pad.pays != before) payStepsAt.push_back(step);
  }
  EXPECT_LT(player().payNeedTime, People::kPayIntervalFloor);
  // The interval stops shrinking once it is below the floor, so it can pass it by one step's share
  // at most: 0.3 * 0.02 = 0.006 s. The last term allows for float rounding.
  EXPECT_GT(player().payNeedTime, People::kPayIntervalFloor - 0.3f * 0.02f - 1e-4f);
  ASSERT_GE(payStepsAt.size(), 6u);
  // The gaps narrow from about 0.4 s to 0.08 s.
  int first = payStepsAt[1] - payStepsAt[0];
  int last = payStepsAt.back() - payStepsAt[payStepsAt.size() - 2];
  // Fifteen steps are 0.3 s: the interval has already shrunk while the first payment was awaited.
  // The four steps below are 0.08 s.
  EXPECT_GE(first, 15);
  EXPECT_LE(last, 4);
  player().OnTriggerExit(pad);
  EXPECT_EQ(truck->pad.ends, 1);
  // Leaving restores the slow start, so the speed reached on one pad is not carried to the next.
  EXPECT_FLOAT_EQ(player().payNeedTime, 0.4f);
}

TEST_F(CarrierTest, SteeringPausesPayingAndTheCadenceResumesWhereItWas) {
  pm::Collider* pad = Volume("TruckUp");
  player().OnTriggerEnter(pad);
  player().SetCanMove(true);
  // 200 stays are 4 s, ten times the first pay interval, and still nothing may be paid.
  Stay(player(), pad, 200);
  EXPECT_EQ(truck->pad.pays, 0);
  float left = player().payTimer;
  player().SetCanMove(false);
  int steps = 0;
  // The upper bound makes a pad that is never paid fail the check below instead of hanging the
  // test.
  while (truck->pad.pays == 0 && steps < 100) {
    player().DealColliderStay(pad);
    ++steps;
  }
  // The time left before the pause is all that is still waited for: 0.4 s would take 20 stays,
  // give or take one for rounding.
  EXPECT_NEAR(steps, left / 0.02f, 1.0f);
}

TEST_F(CarrierTest, EveryPadButTheNextMapOneLetsTheAvatarPayAgain) {
  struct Case {
    const char* tag;
    bool canPayAfter;
  } cases[] = {{"NextLevel", false}, {"MachineUp", true}, {"PlayerUp", true}, {"Unlock", true}, {"Throw", true},
               {"FarmUp", true},     {"WorkerUp", true},  {"WaiterUp", true}, {"TruckUp", true}};
  for (const auto& c : cases) {
    // Switched off before every entry, so a true value afterwards must come from that entry and
    // not from the pad before.
    player().canPay = false;
    pm::Collider* v = Volume(c.tag);
    // A bare test volume has no Unlock component, so this pad gets one before it is entered.
    if (std::string(c.tag) == "Unlock") v->node()->AddComponent<Unlock>();
    player().OnTriggerEnter(v);
    EXPECT_EQ(player().canPay, c.canPayAfter) << c.tag;
  }
}

TEST_F(CarrierTest, PickupZonesOpenTheirOffersAndCoinsGoToTheirDesk) {
  int freeCoinSlot = 0;
  game().Teach_TakeFreeCoin = [&] { ++freeCoinSlot; };
  const std::pair<const char*, const char*> zones[] = {{"MoreTake", "MoreTakeUI"},
                                                       {"DoubleMoney", "DoubleCoinUI"},
                                                       {"GiveMoney", "AddCoinUI"},
                                                       {"DealSpeed", "DealSpeedUI"},
                                                       {"EatSpeed", "EatSpeedUI"}};
  for (auto [tag, panel] : zones) {
    player().OnTriggerEnter(Volume(tag));
    auto open = gm().OpenPanels();
    ASSERT_EQ(open.size(), 1u) << tag;
    EXPECT_STREQ(open[0]->TypeName(), panel) << "each offer closes the one before";
  }
  // Counted over all five zones: entering the others must not call it.
  EXPECT_EQ(freeCoinSlot, 1);
  pm::Collider* coin = Volume("Coin");
  auto* d1 = map().node()->Find("D1")->GetComponent<FakeDesk>();
  // The coin's node is listed with D1 alone. Both desks have a bill open, so their state cannot
  // decide which one is collected.
  d1->coinsOfMine.push_back(coin->node());
  desk->state = DeskState::takeMoney;
  d1->state = DeskState::takeMoney;
  player().OnTriggerEnter(coin);
  EXPECT_EQ(desk->takeMoneys, 0);
  EXPECT_EQ(d1->takeMoneys, 1);
}

TEST_F(CarrierTest, TheSellerAndTheWheelOpenForTheAvatarOnly) {
  auto* seller = map().noADSeller.get();
  auto* wheel = map().node()->Find("Wheel")->GetComponent<FakeLuckRotate>();
  worker->OnTriggerEnter(Volume("Seller"));
  worker->OnTriggerEnter(Volume("Luck"));
  player().OnTriggerEnter(Volume("Seller"));
  player().OnTriggerEnter(Volume("Luck"));
  // Had the worker's earlier entry opened it too, the count would be 2.
  EXPECT_EQ(static_cast<FakeSeller*>(seller)->opens, 1);
  EXPECT_EQ(wheel->shows, 1);
}

// ---------------------------------------------------------------- steering, dance, model

TEST_F(CarrierTest, TheJoystickSteersAlongTheFacingTurningHalfwayEachStep) {
  pm::Node* n = player().node();
  player().SetCanMove(true);
  player().SetAngle(90);
  player().SetMove({100, 0});  // beyond 1 / frame time: full speed
  // The speed is the drag's length times the frame time, capped at 1.
  EXPECT_FLOAT_EQ(player().nowSpeed, 1.0f);
  pm::Vector3 from = n->position();
  float yawBefore = n->eulerAngles().y;
  Steps(1);
  float step = pm::Vec::Distance(from, n->position());
  EXPECT_NEAR(step, player().config.moveSpeed * Player::kStepScale, 0.02f);
  float target = 90 + Player::kViewYaw;
  // DeltaAngle measures the short way round, so 359 and 1 degrees count as 2 apart and not 358.
  EXPECT_LT(std::fabs(pm::Mathf::DeltaAngle(n->eulerAngles().y, target)),
            std::fabs(pm::Mathf::DeltaAngle(yawBefore, target)));
  Steps(20);
  // Halving the angle each step leaves under 0.001 degrees of even a half turn after 20 steps.
  EXPECT_NEAR(pm::Mathf::DeltaAngle(n->eulerAngles().y, target), 0, 0.5f);
  // A small drag is a slow walk; a released joystick stands still.
  player().SetMove({30, 0});
  EXPECT_NEAR(player().nowSpeed, 30 * pm::Time::deltaTime(), 1e-4);
  // The last drag is still set, so it is this switch that keeps the avatar in place.
  player().SetCanMove(false);
  pm::Vector3 still = n->position();
  Steps(10);
  EXPECT_NEAR(pm::Vec::Distance(still, n->position()), 0, 1e-3);
}

TEST_F(CarrierTest, StandingStillForEightSecondsStartsADanceThatTouchingEnds) {
  Carry({K::wheat});
  player().SetCanMove(false);
  // Carry has already let some time pass, which would otherwise count towards the eight seconds.
  player().danceTimer = 0;
  Run(7.5);
  pm::Animator* ani = player().ani.get();
  ASSERT_NE(ani, nullptr);
  // -1 stands for no dance; 0 to 9 choose one. The checks at 7.5 s and 8.5 s lie on either side of
  // the threshold.
  EXPECT_EQ(ani->GetInteger("DanceKind"), -1);
  Run(1.0);
  int kind = ani->GetInteger("DanceKind");
  EXPECT_GE(kind, 0);
  EXPECT_LT(kind, 10);
  EXPECT_TRUE(gm().DanceAni->isPlaying());
  // The stack is hidden during the dance, not dropped: it shows again once the avatar is touched.
  EXPECT_FALSE(player().takingGoodsNodeFather->activeSelf());
  EXPECT_EQ(ani->currentState(), "Dance" + std::to_string(kind));
  player().SetCanMove(true);
  Run(0.1);
  EXPECT_EQ(ani->GetInteger("DanceKind"), -1);
  EXPECT_FALSE(gm().DanceAni->isPlaying());
  EXPECT_TRUE(player().takingGoodsNodeFather->activeSelf());
  // The camera needs longer than the dance to end, as it turns back to its resting rotation over
  // time.
  Run(1.1);
  EXPECT_NEAR(pm::Quat::Angle(gm().CamNode->rotation(), pm::Quat::Identity()), 0, 0.5f);
}

TEST_F(CarrierTest, NoDanceWhereDancingIsNotAllowed) {
  game().canDance2 = false;
  player().SetCanMove(false);
  // Longer than the eight seconds after which a dance would otherwise begin.
  Run(9);
  EXPECT_EQ(player().ani->GetInteger("DanceKind"), -1);
  EXPECT_FALSE(gm().DanceAni->isPlaying());
}

TEST_F(CarrierTest, WheeledLevelsRaiseTheModelAndShowTheWheels) {
  const auto& levels = game().matter->allPlayerConfig;
  for (int level = 0; level < static_cast<int>(levels.size()); ++level) {
    user().PlayerData.level = level;
    // The level was written straight into the save without an upgrade being paid, so the avatar
    // has to be told to apply it.
    player().SetState();
    Steps(1);
    // The expectation is read from the configuration, so the test still holds when wheels move to
    // other levels.
    bool wheels = levels[level].haveWheel;
    EXPECT_FLOAT_EQ(player().body->localPosition().y, wheels ? 0.3f : 0.06f) << level;
    for (auto& w : player().skin->allWheel) EXPECT_EQ(w->activeSelf(), wheels) << level;
    EXPECT_EQ(player().ani->GetFloat("onWheel"), wheels ? 1.0f : 0.0f) << level;
  }
}

TEST_F(CarrierTest, AnimatorHearsSpeedAndLoad) {
  Run(1.6);  // past the greeting
  EXPECT_EQ(player().ani->currentState(), "Idle");
  player().SetCanMove(true);
  player().SetMove({100, 0});
  // The avatar walks off while this runs the clock; the exchange still works because it is called
  // directly.
  Carry({K::wheat});
  Steps(2);
  EXPECT_EQ(player().ani->GetFloat("taked"), 1.0f);
  EXPECT_EQ(player().ani->GetFloat("speed"), 1.0f);
  Run(0.1);
  EXPECT_EQ(player().ani->currentState(), "CarryWalk");
  // Stopping changes the walk to standing but keeps the load, so the state becomes Carry and not
  // Idle.
  player().SetCanMove(false);
  Run(0.1);
  EXPECT_EQ(player().ani->currentState(), "Carry");
}

TEST_F(CarrierTest, ACoinPulseIsNotRestartedWhileItRuns) {
  player().GiveCoin();
  Run(0.05);
  EXPECT_GT(player().node()->localScale().x, 1.0f);
  Run(0.1);
  // This call comes at 0.15 s and the scale is checked at 0.22 s. A restarted pulse would be 0.07
  // s old by then and still swollen, while the first one is over.
  player().GiveCoin();  // ignored: the first pulse ends on its own time
  Run(0.07);
  EXPECT_FLOAT_EQ(player().node()->localScale().x, 1.0f);
  // Once a pulse has ended, the next call starts a new one.
  player().GiveCoin();
  Run(0.05);
  EXPECT_GT(player().node()->localScale().x, 1.0f);
}

TEST_F(CarrierTest, ANewSkinReplacesTheModelAndKeepsTheStack) {
  Carry({K::KFC});
  user().nowUsingSkinID = "Skin_3";
  player().SetSkinState();
  // Gives the old model time to go before the children are counted.
  Run(0.05);
  ASSERT_EQ(player().body->childCount(), 1u);
  EXPECT_EQ(player().body->GetChild(0)->name, "Skin_3");
  // The skin reference must follow the new model, since the wheels are reached through it.
  EXPECT_EQ(player().skin->node(), player().body->GetChild(0));
  EXPECT_EQ(Stack(), std::vector<K>{K::KFC});
}

}  // namespace
