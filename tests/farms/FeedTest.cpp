// Fed farms: the feed tray's capacity, layout and eating, and the cow
// pasture's milk.
#include <gtest/gtest.h>

#include "FarmWorld.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace {

using namespace farmtest;
using K = AllGoodsKind;

// Each test starts its own map, stocks trays through GiveGoods or Feed, and reads positions after
// letting time run. The slots lie at floor height and the tray's top 0.4 above them, so a landing
// point takes x and z from SlotAt and y from TrayY.
class FeedTest : public FarmWorld {
 protected:
  float TrayY(FedFarm& f) { return f.rawNode->position().y; }
  pm::Vector3 SlotAt(FedFarm& f, size_t i) { return f.rawPos[i]->position(); }
};

// An item first flies to the place after its own. For item 0 that is place 1: with 4 slots it is
// slot 1 in row 0, with a single slot it wraps to slot 0 one row up.
TEST_F(FeedTest, TheFirstItemFliesToTheNextSlotAndLandsInItsOwn) {
  struct Case {
    int slots;
    size_t flightSlot;
    float flightRow;  // rows up on the way
  } cases[] = {{4, 1, 0}, {1, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.slots) + " slots");
    StartOn(FarmMap({CowFarm(1, c.slots)}));
    auto& f = FarmAt<FarmForCow>(0);
    pm::Vector3 landed = SlotAt(f, 0);
    landed.y = TrayY(f);
    Goods* item = MakeGoods(K::wheat);
    item->node()->SetPosition(landed + pm::Vector3(0, 1, -1));
    f.GiveGoods(item);
    Run(8.0 / 60);  // nearly there
    pm::Vector3 target = SlotAt(f, c.flightSlot);
    target.y = TrayY(f) + 0.7f * c.flightRow;
    EXPECT_LT(pm::Vec::Distance(item->node()->position(), target), 0.05f);
    // The flight target lies 0.5 to the side or 0.7 above the landing place, so a distance over
    // 0.3 proves the item has not simply gone straight to its own slot.
    EXPECT_GT(pm::Vec::Distance(item->node()->position(), landed), 0.3f);
    Run(0.1);
    EXPECT_LT(pm::Vec::Distance(item->node()->position(), landed), 1e-3f);
    EXPECT_EQ(item->node()->parent(), f.rawNode.get());
    // Both cases share one test body, so the world is rebuilt by hand between them. The last SetUp
    // leaves a live world for the fixture's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(FeedTest, TheTrayTakesUpToItsLevelsCapacityInRowsOfItsSlots) {
  StartOn(FarmMap({CowFarm(1, 2)}), [&] { game().matter->CowFarmConfig[0].rawGoodNum = 5; });
  auto& f = FarmAt<FarmForCow>(0);
  int given = 0;
  // The bound of 10 ends the loop even if the tray never reports that it is full.
  while (f.canGiveGood() && given < 10) {
    f.GiveGoods(MakeGoods(K::wheat));
    ++given;
  }
  EXPECT_EQ(given, 5);
  Run(0.3);
  EXPECT_EQ(f.goodNumLab->text(), "5/5");
  for (size_t i = 0; i < f.rawGoods.size(); ++i) {
    pm::Vector3 p = f.rawGoods[i]->node()->position();
    EXPECT_NEAR(p.x, SlotAt(f, i % 2).x, 1e-3f) << i;
    // Settled rows are 0.5 apart, closer than the 0.7 used in flight. Five items on two slots fill
    // rows 0, 0, 1, 1, 2, so the last lies 1.0 above the tray's top.
    EXPECT_NEAR(p.y, TrayY(f) + 0.5f * static_cast<float>(i / 2), 1e-3f) << i;
  }
  EXPECT_EQ(f.rawHeadIma->sprite(), "icon:wheat");
}

TEST_F(FeedTest, EatingTakesTheNewestItemAndOnlyThePenTellsTheTutorial) {
  StartOn(FarmMap({ChickenFarm(1), FishFarm(1, 1)}), [&] { game().matter->FishFarmConfig[0].rawGoodNum = 6; });
  int ready = 0;
  game().Teach_CheckenReady = [&] { ++ready; };
  auto& pen = FarmAt<FarmForChicken>(0);
  auto& pond = FarmAt<FarmForFish>(1);
  Feed(pen, K::Orange, 2);
  Feed(pond, K::wheat, 2);
  // A handle is kept because the item is destroyed by the eating; a plain pointer could not be
  // asked whether its node still exists.
  pm::Handle<pm::Node> newest = pen.rawGoods.back()->node()->handle();
  pen.EatOne();
  pond.EatOne();
  Run(0.05);
  EXPECT_FALSE(newest) << "the eaten item is gone";
  EXPECT_EQ(pen.rawGoods.size(), 1u);
  EXPECT_EQ(pond.rawGoods.size(), 1u);
  EXPECT_EQ(ready, 1);
  pen.EatOne();
  // The call before this one ate the last item and raised the count to 2; this one must leave it
  // there.
  pen.EatOne();  // an empty tray: nothing, not even the tutorial
  EXPECT_EQ(ready, 2);
  EXPECT_FALSE(pen.canEatFood());
  // Camera moves hide what asks for feed.
  pen.SetCanGive(false);
  EXPECT_FALSE(pen.allNeedHideNode->activeSelf());
  pen.SetCanGive(true);
  EXPECT_TRUE(pen.allNeedHideNode->activeSelf());
}

TEST_F(FeedTest, TwoCowsMakeTwoBottlesEveryBornTimeUntilTheCapWaits) {
  StartOn(FarmMap({CowFarm(2, 4, 3)}), [&] {
    auto& levels = game().matter->CowFarmConfig;
    levels[0].canUseNum = 2;
    levels[0].BornTime = 2;
    levels[0].rawGoodNum = 10;
  });
  auto& f = FarmAt<FarmForCow>(0);
  Feed(f, K::wheat, 6);  // 0.2 s of it
  // With the 0.2 s inside Feed this makes 1.8 s, just short of the BornTime of 2; the next 0.4 s
  // crosses it.
  Run(1.6);
  EXPECT_TRUE(f.outGoods.empty());
  auto* ani = Item<FarmItemForCow>(f, 0).ani.get();
  EXPECT_TRUE(ani->GetBool("Eat"));
  Run(0.4);
  EXPECT_EQ(f.outGoods.size(), 2u);
  EXPECT_EQ(f.rawGoods.size(), 4u);
  Run(4);
  // The milk tray has three slots, so it is the cap of two and not a lack of room that stops the
  // cows.
  EXPECT_EQ(f.outGoods.size(), 2u) << "two bottles wait: the cows stop, feed or not";
  EXPECT_EQ(f.rawGoods.size(), 4u);
  EXPECT_FALSE(ani->GetBool("Eat"));
  EXPECT_FALSE(f.canOutGood());
  // One taken: the next bottle comes a whole BornTime later.
  Goods* newest = f.outGoods.back().get();
  EXPECT_EQ(f.TakeOne(), newest);
  // TakeOne hands the bottle over, so the test has to destroy it.
  pm::Destroy(newest->node());
  Run(1.9);
  EXPECT_EQ(f.outGoods.size(), 1u);
  Run(0.3);
  EXPECT_EQ(f.outGoods.size(), 2u);
  EXPECT_EQ(f.rawGoods.size(), 3u) << "one cow ate; the other found the milk tray full";
}

TEST_F(FeedTest, MilkJumpsFromTheCowsToTheFirstFreePlaceOfTheMilkTray) {
  StartOn(FarmMap({CowFarm(1, 4, 2)}), [&] { game().matter->CowFarmConfig[0].canUseNum = 4; });
  auto& f = FarmAt<FarmForCow>(0);
  // OutOne is called directly, so no feed or waiting is needed to get bottles.
  for (int i = 0; i < 3; ++i) f.OutOne();
  Run(0.25);
  EXPECT_GT(f.outGoods[0]->node()->position().y, 1.0f) << "in the air";
  Run(0.35);
  struct Where {
    size_t slot;
    float y;
  } expect[] = {{0, 0}, {1, 0}, {0, 1}};
  for (size_t i = 0; i < 3; ++i) {
    pm::Vector3 p = f.outGoods[i]->node()->position();
    EXPECT_NEAR(p.x, f.outPos[expect[i].slot]->position().x, 1e-3f) << i;
    EXPECT_NEAR(p.z, f.outPos[expect[i].slot]->position().z, 1e-3f) << i;
    EXPECT_NEAR(p.y, expect[i].y, 1e-3f) << i;
    EXPECT_EQ(f.outGoods[i]->kind, K::Milk);
  }
  // Taken from the end: the next bottle takes the place the last one left.
  Goods* last = f.TakeOne();
  pm::Destroy(last->node());
  f.OutOne();
  Run(0.6);
  // Two bottles were left, so the new one has index 2 again and lands in slot 0, row 1.
  EXPECT_NEAR(f.outGoods[2]->node()->position().y, 1.0f, 1e-3f);
  while (Goods* g = f.TakeOne()) pm::Destroy(g->node());
  EXPECT_EQ(f.TakeOne(), nullptr);
  EXPECT_FALSE(f.canTakeGood());
}

}  // namespace
