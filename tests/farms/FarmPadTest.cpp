// A farm's level: the upgrade pad's ramped payments, the top level, what a
// level-up does to the producers, the labels and the pad's display.
#include <gtest/gtest.h>

#include "FarmWorld.h"
#include "core/TipsUI.h"
#include "platform/engine/ContentFaults.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Analytics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace farmtest;

class FarmPadTest : public FarmWorld {
 protected:
  // A field of five crops with levels of 3 and 5 crops.
  void Start(int mapIndex = 0, int level = 0) {
    StartOn(
        FarmMap({CropFarm(5)}),
        [&] {
          // Each row holds the crops in use, their growing time in seconds and the price of the
          // next level: level 0 has 3 crops, 4 s and 40 coins, level 1 has 5 crops, 3 s and 100
          // coins.
          game().matter->WheatFarmConfig = {{3, 4, 40}, {5, 3, 100}, {5, 2, 200}, {5, 2, 0}};
          Slot(0).level = level;
        },
        mapIndex);
  }
  FarmForWheat& field() { return FarmAt<FarmForWheat>(0); }
  FarmItemForWheat& crop(size_t i) { return Item<FarmItemForWheat>(field(), i); }
  std::vector<bool> Active() {
    std::vector<bool> out;
    for (auto& c : field().allGoods) out.push_back(c->node()->activeSelf());
    return out;
  }
  // The avatar stands on the pad (entered, not steering).
  void OnPad() {
    player().SetCanMove(false);
    player().OnTriggerEnter(field().payCollider.get());
  }
};

TEST_F(FarmPadTest, InstalmentsRampUpAndTheOneThatWouldOvershootPaysWhatIsLeft) {
  // With payNum 35 to 39 the instalment would be 7 coins; with 5 still open,
  // 5 are paid, the level rises and the payment restarts at 0.
  for (int payNum = 35; payNum <= 39; ++payNum) {
    SCOPED_TRACE("payNum " + std::to_string(payNum));
    Start();
    OnPad();
    user().Coin = 100;
    Slot(0).pay = 35;
    field().pay.payNum = payNum;
    field().Pay1();
    EXPECT_EQ(field().pay.everyPay, 5);
    EXPECT_EQ(user().Coin, 95);
    EXPECT_EQ(Slot(0).level, 1);
    EXPECT_EQ(Slot(0).pay, 0);
    EXPECT_EQ(field().pay.payNum, 0);
    // Each pass needs a fresh world, so the fixture is torn down and set up by hand. The last
    // SetUp is matched by the TearDown that GoogleTest runs after the test; leaving out either
    // call would unbalance them.
    TearDown();
    SetUp();
  }
}

TEST_F(FarmPadTest, AVisitPaysOneCoinTenTimesThenTwoThenThree) {
  Start();
  OnPad();
  user().Coin = 30;
  std::vector<int> steps;
  for (int i = 0; i < 16; ++i) {
    int before = user().Coin;
    field().Pay1();
    steps.push_back(before - user().Coin);
  }
  // These steps match payNum / 5 rounded down, but at least 1, with payNum counting the payments
  // made: the 11th sees 10 and pays 2, the 16th sees 15 and pays 3. Together that is 10 + 10 + 3 =
  // 23.
  EXPECT_EQ(steps, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3}));
  EXPECT_EQ(Slot(0).pay, 23);
  EXPECT_EQ(field().Left(), 40 - 23);
  // Stepping off and on starts the ramp again.
  field().PayEnd();
  field().PayStart();
  int before = user().Coin;
  field().Pay1();
  // A ramp carried on from here would have paid 3, so a step of 1 means that PayEnd and PayStart
  // reset it.
  EXPECT_EQ(before - user().Coin, 1);
}

TEST_F(FarmPadTest, TheTopLevelIsOneOnTheFirstMapAndTheListsLastElsewhere) {
  struct Case {
    int map, level;
    // The list has four rows, so its last level is 3; on map 0 the level stops at 1 although rows
    // 2 and 3 exist.
    bool isMax;
  } cases[] = {{0, 0, false}, {0, 1, true}, {1, 1, false}, {1, 2, false}, {1, 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " level " + std::to_string(c.level));
    Start(c.map, c.level);
    EXPECT_EQ(field().isMax, c.isMax);
    EXPECT_EQ(field().maxNode->activeSelf(), c.isMax);
    EXPECT_EQ(field().canUpNode->activeSelf(), !c.isMax);
    EXPECT_EQ(field().canUpAni->activeSelf(), !c.isMax);
    EXPECT_EQ(field().levelNumLab->text(), "LV " + std::to_string(c.level + 1));
    // A pad at the top takes nothing.
    user().Coin = 50;
    OnPad();
    field().Pay1();
    // Below the top a first payment is 1 coin, 50 to 49; at the top the balance stays.
    EXPECT_EQ(user().Coin, c.isMax ? 50 : 49);
    TearDown();
    SetUp();
  }
}

TEST_F(FarmPadTest, AListOfOneLevelHasNothingToRiseToEvenOnTheFirstMap) {
  // The first map's top of level 1 would lie past this one-row list, whose only index is 0, so the
  // list's end has to win over the map's rule.
  StartOn(FarmMap({CropFarm(5)}), [&] { game().matter->WheatFarmConfig = {{3, 4, 40}}; });
  user().Coin = 100;
  OnPad();
  Steps(1);
  field().Pay1();
  EXPECT_TRUE(field().isMax);
  EXPECT_EQ(user().Coin, 100);
  EXPECT_EQ(Slot(0).level, 0);
}

TEST_F(FarmPadTest, ALevelUpActivatesTheNewProducersAndRestartsEveryOne) {
  Start();
  EXPECT_EQ(Active(), (std::vector<bool>{true, true, true, false, false}));
  Steps(2);
  // One crop is harvested so that the level-up meets crops in different states: one just taken,
  // two untouched and two not yet in use.
  crop(0).TakeOne();
  EXPECT_FALSE(crop(0).isReady);
  user().Coin = 100;
  OnPad();
  Slot(0).pay = 39;
  field().Pay1();
  ASSERT_EQ(Slot(0).level, 1);
  EXPECT_EQ(Active(), (std::vector<bool>{true, true, true, true, true}));
  for (size_t i = 0; i < 5; ++i) {
    // 3 s is the growing time in the new level's row; the level-up hands it to crops old and new.
    EXPECT_FLOAT_EQ(crop(i).bornTime, 3.0f) << i;
    EXPECT_FALSE(crop(i).isReady) << i;
  }
  Steps(1);
  for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(crop(i).isReady) << "crop " << i << ", harvested or not, is ripe again";
  EXPECT_EQ(field().ReadyCount(), 5);
}

TEST_F(FarmPadTest, ALevelUpBouncesTheModelPausesThePadAndStopsTheAvatarPaying) {
  Start();
  OnPad();
  user().Coin = 100;
  Slot(0).pay = 39;
  field().Pay1();
  EXPECT_TRUE(field().eff->isPlaying());
  EXPECT_FALSE(player().canPay);
  EXPECT_FALSE(field().payCollider->enabled());
  int coins = user().Coin;
  // No time has passed since the level-up. The next level costs 100, so without the pause this
  // call would already pay towards it.
  field().Pay1();
  EXPECT_EQ(user().Coin, coins) << "no paying right after a level-up";
  // The bounce is near its peak at 0.2 s and over by 0.55 s, when the pad's collider is back on as
  // well.
  Run(0.2);
  EXPECT_NEAR(field().meshNode->localScale().x, Farm::kLevelUpScale, 0.05f);
  Run(0.35);
  EXPECT_FLOAT_EQ(field().meshNode->localScale().x, 1.0f);
  EXPECT_TRUE(field().payCollider->enabled());
  // Farms log no upgrade event.
  for (auto& e : static_cast<pm::MemoryAnalyticsSink&>(*pm::Services::Get().analytics).events)
    EXPECT_EQ(e.params.count("upgrade_level"), 0u) << e.event;
}

TEST_F(FarmPadTest, PadLabelsShowWhatIsLeftAndTheLabelFollowsOnlyNearby) {
  Start();
  Slot(0).pay = 12;
  Steps(1);
  EXPECT_EQ(field().payNumLab->text(), "28");
  EXPECT_EQ(field().levelNumLab->text(), "LV 1");
  TipsUI* label = field().tipsUINode.get();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->tips->text, "Upgrade field");
  // The label is hidden by scaling it to 0: at 2 units from the anchor it shows in full, at 40
  // units not at all.
  PutAvatar(field().TipNode->position() + pm::Vector3(0, 0, -2));
  Run(0.1);
  EXPECT_FLOAT_EQ(label->node()->localScale().x, 1.0f);
  PutAvatar(field().TipNode->position() + pm::Vector3(0, 0, -40));
  Run(0.1);
  EXPECT_FLOAT_EQ(label->node()->localScale().x, 0.0f);
}

TEST_F(FarmPadTest, TheLabelStaysOverItsAnchorAsTheCameraMoves) {
  Start();
  PutAvatar(field().TipNode->position() + pm::Vector3(0, 0, -2));
  auto* rect = field().tipsUINode->node()->GetComponent<pm::RectTransform>();
  // Both lambdas measure in screen space at the moment they are called, so each check compares the
  // label with the camera as it then stands.
  auto anchorOnScreen = [&] {
    pm::Vector3 s = gm().mainCam->WorldToScreenPoint(field().TipNode->position());
    return pm::Vector2(s.x, s.y);
  };
  auto labelOnScreen = [&] {
    pm::Vector2 c = rect->GetScreenCenter();
    pm::Rect r = rect->GetScreenRect();
    return pm::Vector2(c.x, r.y);  // bottom centre: the label's pivot
  };
  Run(1);
  EXPECT_LT(glm::length(labelOnScreen() - anchorOnScreen()), 1.0f);
  Run(0.2);  // nothing moves: the label stays
  EXPECT_LT(glm::length(labelOnScreen() - anchorOnScreen()), 1.0f);
  gm().lookPlayer = false;
  gm().CamNode->SetPosition(gm().CamNode->position() + pm::Vector3(1.5f, 0, 0.5f));
  Run(0.1);
  EXPECT_LT(glm::length(labelOnScreen() - anchorOnScreen()), 1.0f) << "it follows the camera";
}

TEST_F(FarmPadTest, HidingThePadLowersItAndHidesItsLabel) {
  Start();
  // The avatar stands near, where the label would show, so its scale of 0 can only come from
  // hiding the pad.
  PutAvatar(field().TipNode->position() + pm::Vector3(0, 0, -2));
  field().SetUpUIState(false);
  Run(0.1);
  EXPECT_FLOAT_EQ(field().allUI->localPosition().y, Farm::kHiddenPadHeight);
  EXPECT_FLOAT_EQ(field().tipsUINode->node()->localScale().x, 0.0f);
  field().SetUpUIState(true);
  Run(0.1);
  EXPECT_FLOAT_EQ(field().allUI->localPosition().y, 0.1f);
  EXPECT_FLOAT_EQ(field().tipsUINode->node()->localScale().x, 1.0f);
}

TEST_F(FarmPadTest, EachKindProducesItsGoodsUnderItsOwnLabel) {
  struct Case {
    const char* kind;
    AllGoodsKind out;
    const char* label;
  } cases[] = {{"Wheat_Farm", AllGoodsKind::wheat, "Upgrade field"},
               {"Orange_Farm", AllGoodsKind::Orange, "Upgrade grove"},
               {"Chicken_Farm", AllGoodsKind::chicken, "Upgrade pen"},
               {"FishFarm", AllGoodsKind::Fish, "Upgrade pond"},
               {"CowFarm", AllGoodsKind::Milk, "Upgrade pasture"}};
  // All five kinds run through the same FarmForWheat class here: the kind text passed to CropFarm
  // decides both goods and label.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    StartOn(FarmMap({CropFarm(2, c.kind)}));
    EXPECT_EQ(field().OutKind, c.out);
    EXPECT_EQ(field().tipsUINode->tips->text, c.label);
    EXPECT_EQ(crop(0).kind, c.out);
    TearDown();
    SetUp();
  }
}

TEST_F(FarmPadTest, BadFarmContentIsRefusedWithItsField) {
  struct Case {
    json fields;
    const char* type;
    const char* expect;
  } cases[] = {
      {{{"dataIndex", 3}}, "FarmForWheat", "dataIndex: 3 names no farm slot"},
      {{{"farmKind", "Corn_Farm"}}, "FarmForWheat", "farmKind: unknown farm kind \"Corn_Farm\""},
      {{{"farmKind", "Wheat_Farm"}}, "FarmForCow", "farmKind: Wheat_Farm has no feed tray"},
      {{{"RawKind", "Rice"}}, "FarmForFish", "RawKind: unknown goods kind \"Rice\""},
      {{{"rawPos", json::array()}}, "FarmForChicken", "rawPos: the feed tray needs at least one slot"},
      {{{"outPos", json::array()}}, "FarmForCow", "outPos: the milk tray needs at least one slot"},
      {{{"allGoods", {"A", "B"}}, {"allEatPos", {"A"}}}, "FarmForChicken", "allEatPos: 1 spots for 2 producers"},
  };
  for (const auto& c : cases) {
    json comp = c.fields;
    comp["type"] = c.type;
    // Children A and B exist so that the names in the last row resolve; that row then fails on its
    // count, one eating spot for two producers, and not on a missing node.
    json prefab = N("Bad", {comp}, {N("A"), N("B")});
    // The fault list is not part of the fixture; clearing it keeps an earlier case's message from
    // counting here.
    pm::ContentFaults::Clear();
    EXPECT_EQ(pm::Resources::InstantiateJson(prefab, "bad.json"), nullptr) << c.expect;
    bool found = false;
    // Only part of the fault is compared, so the text around the message may vary.
    for (const auto& f : pm::ContentFaults::All()) found = found || f.find(c.expect) != std::string::npos;
    EXPECT_TRUE(found) << c.expect;
  }
}

}  // namespace
