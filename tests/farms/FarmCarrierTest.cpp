// The avatar and staff at real farms: picking ripe producers up on entry,
// feeding the trays, taking milk and paying on the farm's pad, with the
// tutorial slots and the one-time analytics checkpoints.
#include <gtest/gtest.h>

#include "FarmWorld.h"
#include "floor/Worker.h"
#include "platform/physics/Collider.h"
#include "platform/services/Analytics.h"

namespace {

using namespace farmtest;
using K = AllGoodsKind;

// The farms sit at indices 0 to 3 in the order SetUp lists them, and the accessors rely on that
// order: a farm inserted in between would make FarmAt look for the wrong type.
class FarmCarrierTest : public FarmWorld {
 protected:
  void SetUp() override {
    FarmWorld::SetUp();
    StartOn(FarmMap({CropFarm(3, "Orange_Farm"), ChickenFarm(1, 4, false, 1), FishFarm(1, 2), CowFarm(1, 4, 3, 3)}),
            [&] {
              for (FarmConfig* level : std::initializer_list<FarmConfig*>{&game().matter->ChickenFarmConfig[0],
                                                                          &game().matter->FishFarmConfig[0]}) {
                level->BornTime = 0.5f;
                level->canUseNum = 1;
              }
              game().matter->CowFarmConfig[0].BornTime = 0.5f;
            });
    // After these steps the crops are ripe; the tests harvest them with no further wait.
    Steps(2);
  }
  FarmForWheat& grove() { return FarmAt<FarmForWheat>(0); }
  FarmForChicken& pen() { return FarmAt<FarmForChicken>(1); }
  FarmForFish& pond() { return FarmAt<FarmForFish>(2); }
  FarmForCow& pasture() { return FarmAt<FarmForCow>(3); }
  // The farm's trigger of `tag` (the pad, the tray, the milk tray).
  static pm::Collider* VolumeOf(Farm& f, const std::string& tag) {
    std::vector<pm::Collider*> all;
    f.node()->GetComponentsInChildren(all, true);
    for (pm::Collider* c : all)
      if (c->isTrigger && c->node()->tag == tag) return c;
    return nullptr;
  }
  static pm::Collider* VolumeOf(FarmItem& item) { return item.node()->GetComponent<pm::Collider>(); }
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    // The cast is unchecked and holds only while the test services install a MemoryAnalyticsSink.
    for (auto& e : static_cast<pm::MemoryAnalyticsSink&>(*pm::Services::Get().analytics).events) out.push_back(e.event);
    return out;
  }
  // Fills the stack directly, without a pickup. The first kind listed ends up lowest. Each good is
  // both parented to the stack node and added to takingGoods before SetAllGoodPos lays the stack
  // out.
  void Carry(std::initializer_list<K> kinds) {
    for (K k : kinds) {
      Goods* g = MakeGoods(k);
      g->node()->SetParent(player().takingGoodsNode.get(), false);
      player().takingGoods.push_back(pm::Handle<Goods>::From(g));
    }
    player().SetAllGoodPos();
  }
  void Tick(pm::Collider* volume) {
    // Clears the timer first, so each Tick is one transfer attempt and tests need not wait between
    // goods.
    player().SetTakeTimer(*volume, 0);
    player().DealColliderStay(volume);
  }
  // Makes the chicken or fish ready by feeding its farm.
  void Ripen(FedFarm& f, AllGoodsKind feed, FarmItem& item) {
    Feed(f, feed, 1);
    // The 600 steps bound the wait, so a producer that never ripens fails the test instead of
    // hanging it. The ASSERT below leaves only this helper; the calling test carries on.
    for (int i = 0; i < 600 && !item.isReady; ++i) Steps(1);
    ASSERT_TRUE(item.isReady);
  }
};

TEST_F(FarmCarrierTest, ARipeProducerIsPickedUpOnEntryWhateverTheTakeTimer) {
  auto& crop = Item<FarmItemForWheat>(grove(), 0);
  int picks = 0;
  game().Teach_5_Call = [&] { ++picks; };
  player().SetTakeTimer(*VolumeOf(crop), 100);
  player().OnTriggerEnter(VolumeOf(crop));
  ASSERT_EQ(Stack(), std::vector<K>{K::Orange});
  EXPECT_FALSE(crop.isReady);
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(pm::Audio::nullBackend()->played.back()->clip, "takeGoodAudio");
  // It jumps to half-spacing and snaps into the stack's 0.7 spacing when it lands.
  player().OnTriggerEnter(VolumeOf(Item<FarmItemForWheat>(grove(), 1)));
  Run(0.25);
  EXPECT_FLOAT_EQ(player().takingGoods[1]->node()->localPosition().y, People::kItemSpacing);
  // Entering a crop that is not ripe takes nothing.
  player().OnTriggerEnter(VolumeOf(crop));
  EXPECT_EQ(Stack().size(), 2u);
}

TEST_F(FarmCarrierTest, EachKindOfCatchTellsItsTutorialStepAndCountsTheFirstCatchOnce) {
  int oranges = 0, chickens = 0;
  game().Teach_TakeOrange = [&] { ++oranges; };
  game().Teach_TakeChicken = [&] { ++chickens; };
  // Five goods are caught in all and none is put down, so the stack limit has to leave room for
  // them.
  player().config.takeMax = 8;
  player().OnTriggerEnter(VolumeOf(Item<FarmItemForWheat>(grove(), 0)));
  EXPECT_EQ(oranges, 1);
  auto& chicken = Item<FarmItemForChicken>(pen(), 0);
  auto& fish = Item<FarmItemForFish>(pond(), 0);
  // The second round tells the two kinds of signal apart: the tutorial callback comes on both
  // catches, while the checkpoint flag turns false on the first and blocks further events.
  for (int round = 0; round < 2; ++round) {
    Ripen(pen(), K::Orange, chicken);
    player().OnTriggerEnter(VolumeOf(chicken));
    Ripen(pond(), K::wheat, fish);
    player().OnTriggerEnter(VolumeOf(fish));
    if (round == 0) {
      // Read from the stored data rather than user(), to show that the used-up flag is written out
      // right after the catch.
      EXPECT_EQ(store().raw()["GameData"]["CanCheckPoint_takeFish"], false) << "saved at once";
    }
    Run(0.2);
  }
  EXPECT_EQ(Stack(), (std::vector<K>{K::Orange, K::chicken, K::Fish, K::chicken, K::Fish}));
  EXPECT_EQ(chickens, 2);
  EXPECT_FALSE(user().CanCheckPoint_takeChicken);
  EXPECT_FALSE(user().CanCheckPoint_takeFish);
  std::vector<std::string> once;
  for (const auto& e : Events())
    if (e == "TakeChicken" || e == "TakeFish") once.push_back(e);
  EXPECT_EQ(once, (std::vector<std::string>{"TakeChicken", "TakeFish"}));
}

TEST_F(FarmCarrierTest, FeedGoesIntoEachTrayLowestFirstAndOnlyThePenTellsTheTutorial) {
  struct Case {
    FedFarm* farm;
    const char* tag;
    K feed;
    int slots;
  } cases[] = {{&pen(), "FarmRaw_Chicken", K::Orange, 1},
               {&pond(), "FarmRaw_Fish", K::wheat, 0},
               {&pasture(), "FarmRaw_Cow", K::wheat, 0}};
  int orangeSlot = 0;
  game().Teach_PutOnOrange = [&] { ++orangeSlot; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    for (auto& g : player().takingGoods) pm::Destroy(g->node());
    player().takingGoods.clear();
    // Feed lies at indices 1 and 3 between goods the tray does not want. Taking index 1 leaves
    // Juice, KFC and the upper feed; taking the newest would leave KFC on top.
    Carry({K::Juice, c.feed, K::KFC, c.feed});
    Goods* lowest = player().takingGoods[1].get();
    orangeSlot = 0;
    Tick(VolumeOf(*c.farm, c.tag));
    ASSERT_EQ(c.farm->rawGoods.size(), 1u);
    EXPECT_EQ(c.farm->rawGoods[0].get(), lowest);
    EXPECT_EQ(Stack(), (std::vector<K>{K::Juice, K::KFC, c.feed}));
    EXPECT_EQ(orangeSlot, c.slots);
    EXPECT_EQ(pm::Audio::nullBackend()->played.back()->clip, "putGoodAudio");
    // A full tray takes nothing.
    c.farm->rawGoodNum = 1;
    // The tray holds one good and its limit is now one, so the feed still carried stays in the
    // stack.
    Tick(VolumeOf(*c.farm, c.tag));
    EXPECT_EQ(Stack().size(), 3u);
  }
}

TEST_F(FarmCarrierTest, MilkIsTakenNewestFirstEvenInMidJump) {
  int slot = 0;
  game().Teach_7_Call = [&] { ++slot; };
  pasture().OutOne();
  // 0.6 s lets the first bottle land, while the 0.1 s after the next one leaves it in its jump.
  Run(0.6);
  pasture().OutOne();
  Run(0.1);  // the second bottle is in the air
  Goods* flying = pasture().outGoods.back().get();
  pm::Collider* out = VolumeOf(pasture(), "FarmOut_Cow");
  Tick(out);
  ASSERT_EQ(Stack(), std::vector<K>{K::Milk});
  // Both bottles are Milk, so the pointer is what proves the newer one was taken.
  EXPECT_EQ(player().takingGoods[0].get(), flying);
  EXPECT_EQ(slot, 1);
  // Long enough for the interrupted jump to have ended; had it kept running, it would have pulled
  // the bottle back towards the tray.
  Run(0.6);
  EXPECT_EQ(flying->node()->parent(), player().takingGoodsNode.get()) << "its jump to the tray is over";
  EXPECT_NEAR(flying->node()->localPosition().y, 0, 1e-4f);
  // One bottle is left for two ticks: the first takes it, and the second finds the tray empty and
  // changes nothing.
  Tick(out);
  Tick(out);
  EXPECT_EQ(Stack(), (std::vector<K>{K::Milk, K::Milk}));
  EXPECT_TRUE(pasture().outGoods.empty());
}

TEST_F(FarmCarrierTest, OnTheFarmPadTheAvatarPaysEveryTickAndTheTutorialHearsEachOne) {
  int upFarm = 0;
  game().Teach_UpFarm = [&] { ++upFarm; };
  pm::Collider* pad = VolumeOf(grove(), "FarmUp");
  user().Coin = 10;
  player().SetCanMove(false);
  player().OnTriggerEnter(pad);
  Run(0.25);
  EXPECT_NEAR(grove().allUI->localScale().x, 1.3f, 1e-3f);
  // 100 ticks meet only 10 coins. The first ten instalments are one coin each, so all 10 go into
  // the slot and later ticks have nothing to pay.
  for (int i = 0; i < 100; ++i) player().DealColliderStay(pad);
  EXPECT_EQ(user().Coin, 0);
  EXPECT_EQ(Slot(0).pay, 10);
  EXPECT_GT(upFarm, 10) << "the slot comes with every tick, paid or not";
  player().OnTriggerExit(pad);
  Run(0.25);
  EXPECT_NEAR(grove().allUI->localScale().x, 1.0f, 1e-3f);
}

TEST_F(FarmCarrierTest, StaffPickUpRipeProducersButGetNoFeedback) {
  pm::Node* n = engine->activeScene().CreateNode("Worker");
  auto* worker = n->AddComponent<FakeWorker>();
  worker->config.takeMax = 3;
  worker->takingGoodsNode = n->CreateChild("Stack")->handle();
  int picks = 0;
  game().Teach_5_Call = [&] { ++picks; };
  size_t sounds = pm::Audio::nullBackend()->played.count();
  worker->OnTriggerEnter(VolumeOf(Item<FarmItemForWheat>(grove(), 0)));
  ASSERT_EQ(worker->takingGoods.size(), 1u);
  EXPECT_EQ(worker->takingGoods[0]->kind, K::Orange);
  EXPECT_EQ(picks, 0);
  EXPECT_EQ(pm::Audio::nullBackend()->played.count(), sounds);
}

}  // namespace

namespace {

using namespace farmtest;

class FarmyardTest : public FarmWorld {};

// The shipped farm prefabs on a map that places them at indices 0 to 4: each
// instance's volumes carry its own index, and carriers reach the right farm.
TEST_F(FarmyardTest, EachPlacedFarmAnswersToItsOwnIndex) {
  StartOn(Fixture("Farmyard"));
  ASSERT_EQ(map().farms.size(), 5u);
  for (size_t i = 0; i < map().farms.size(); ++i) {
    Farm& f = *map().farms[i];
    // The index is carried as the node's name, so it is compared as text.
    EXPECT_EQ(f.payCollider->node()->name, std::to_string(i)) << f.node()->name;
    EXPECT_EQ(map().FarmAt(static_cast<int>(i)), &f);
  }
  auto& pond = FarmAt<FarmForFish>(1);
  pm::Collider* tray = nullptr;
  std::vector<pm::Collider*> all;
  pond.node()->GetComponentsInChildren(all, true);
  for (pm::Collider* c : all)
    if (c->isTrigger && c->node()->tag == "FarmRaw_Fish") tray = c;
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(tray->node()->name, "1");
  Goods* wheat = MakeGoods(AllGoodsKind::wheat);
  wheat->node()->SetParent(player().takingGoodsNode.get(), false);
  player().takingGoods.push_back(pm::Handle<Goods>::From(wheat));
  player().SetTakeTimer(*tray, 0);
  player().DealColliderStay(tray);
  // The wheat has left the stack and lies in this pond, so the tray named "1" led to the farm at
  // index 1.
  EXPECT_EQ(pond.rawGoods.size(), 1u);
  EXPECT_TRUE(player().takingGoods.empty());
}

}  // namespace
