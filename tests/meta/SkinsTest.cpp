#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "characters/Player.h"
#include "characters/PlayerSkin.h"
#include "core/GameTerms.h"
#include "core/JsonWriter.h"
#include "core/SceneWorld.h"
#include "core/ToastUI.h"
#include "meta/SkinItem.h"
#include "meta/SkinNode.h"
#include "meta/SkinUI.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// The skin panel on the real game scene and the shipped skins: Skin_1 (owned,
// free), advert skins Skin_2 (3 adverts), Skin_4, Skin_7, gem skins Skin_3
// (200), Skin_5, Skin_6.
class SkinsTest : public SceneWorld {
 protected:
  SkinUI& panel() { return *static_cast<SkinUI*>(gm().skinUI.get()); }
  SkinNode& carousel() { return *panel().skinNode(); }
  SkinItem& card(size_t k) { return *panel().allItem.at(k); }
  void Own(std::initializer_list<const char*> ids) {
    for (const char* id : ids) user().FindSkin(id)->isHave = true;
  }
  void Open() {
    gm().ShowSkinUIClick();
    Run(0.4);
  }
  void Press(pm::Button* b) {
    ASSERT_NE(b, nullptr);
    b->onClick.Invoke();
  }
  std::vector<std::string> CarouselIds() {
    std::vector<std::string> out;
    for (const auto& e : carousel().allSkin) out.push_back(e.id);
    return out;
  }
  std::string Text(const char* term) { return pm::Services::Get().localization->Get(term); }
};

TEST_F(SkinsTest, TheOfferIsRedrawnEveryHourWhileThePanelIsOpen) {
  StartGame();
  Open();
  const auto first = user().sellData;
  ASSERT_EQ(first.timer, kNow + GameSet::kSkinOfferSeconds);
  EXPECT_EQ(panel().timerLab->text, "01:00:00");
  clock().Shift(3599);
  Steps(1);
  EXPECT_EQ(panel().timerLab->text, "00:00:01");
  EXPECT_EQ(user().sellData.timer, first.timer);
  clock().Shift(2);  // past the end
  Steps(1);
  EXPECT_EQ(user().sellData.timer, kNow + 3601 + GameSet::kSkinOfferSeconds);
  EXPECT_EQ(panel().timerLab->text, "01:00:00");
}

// A clock set back would leave an offer standing for as long as it went back:
// it is drawn again only when more than an hour would be left.
// A clock set back would leave an offer standing for as long as it went back:
// it is drawn again only when more than an hour would be left.
TEST_F(SkinsTest, AClockThatJumpsBackRedrawsOnlyWhenMoreThanAnHourWouldBeLeft) {
  StartGame();
  Open();
  const int64_t end = user().sellData.timer;
  clock().Shift(1000);
  clock().Shift(-500);  // 3100 s left: kept
  Steps(1);
  EXPECT_EQ(user().sellData.timer, end);
  clock().Shift(-600);  // 3700 s left: drawn anew, an hour from now
  Steps(1);
  EXPECT_EQ(user().sellData.timer, kNow - 100 + GameSet::kSkinOfferSeconds);
  EXPECT_EQ(panel().timerLab->text, "01:00:00");
  // Start-up follows the same rule (a record saved under a clock far ahead).
  user().sellData.timer = kNow + 10 * 86400;
  EXPECT_TRUE(game().SkinOfferDue(kNow, false));
  user().sellData.timer = kNow + 100;
  EXPECT_FALSE(game().SkinOfferDue(kNow, false));
  EXPECT_TRUE(game().SkinOfferDue(kNow + 100, false));
  EXPECT_FALSE(game().SkinOfferDue(kNow + 100, true));
}

TEST_F(SkinsTest, OffersLeaveOutOwnedSkinsAndHideWhatIsNotNeeded) {
  struct Case {
    std::vector<const char*> owned;
    size_t cards;
  } cases[] = {
      {{}, 3},
      {{"Skin_2", "Skin_4", "Skin_7", "Skin_5", "Skin_6"}, 1},  // one gem skin, no advert skin
      {{"Skin_2", "Skin_3", "Skin_4", "Skin_5", "Skin_6", "Skin_7"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    StartGame([&] {
      for (const char* id : c.owned) user().FindSkin(id)->isHave = true;
      game().ResetSellSkinData();
    });
    Open();
    EXPECT_EQ(user().sellData.allSkinID.size(), c.cards);
    EXPECT_EQ(panel().sellSkinNode->activeSelf(), c.cards > 0);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(card(k).node()->activeSelf(), k < c.cards) << k;
    if (c.cards == 1) EXPECT_EQ(user().sellData.allSkinID[0], "Skin_3");
    gm().HideAllUI();
  }
}

TEST_F(SkinsTest, AnAdvertSkinCountsItsAdvertsAndIsOwnedOnTheLast) {
  StartGame([&] {
    user().sellData.allSkinID = {"Skin_2"};
    user().sellData.timer = kNow + 3600;
  });
  Open();
  for (int watched = 0; watched < 3; ++watched) {
    EXPECT_TRUE(card(0).buyByAD->activeSelf());
    EXPECT_EQ(card(0).adLab->text, std::to_string(watched) + "/3");
    Press(card(0).buyByADBtn.get());
    Run(ads().loadSeconds + ads().watchSeconds + ads().rewardShownSeconds + 0.5);
  }
  EXPECT_TRUE(user().FindSkin("Skin_2")->isHave);
  EXPECT_EQ(user().FindSkin("Skin_2")->adNum, 3);
  EXPECT_TRUE(card(0).isHaveNode->activeSelf());
  EXPECT_FALSE(card(0).buyByAD->activeSelf());
  EXPECT_EQ(store().raw()["GameData"]["allSkin"][1]["isHave"], true);
  EXPECT_EQ(CarouselIds(), (std::vector<std::string>{"Skin_1", "Skin_2"}));
  // An advert closed before its end counts nothing.
  ads().behaviour = pm::AdBehaviour::Cancel;
  user().sellData.allSkinID = {"Skin_4"};
  panel().SetUIState();
  Press(card(0).buyByADBtn.get());
  Run(ads().loadSeconds + ads().watchSeconds + ads().rewardShownSeconds + 0.5);
  EXPECT_EQ(user().FindSkin("Skin_4")->adNum, 0);
}

TEST_F(SkinsTest, AGemSkinIsBoughtWhenTheGemsCoverIt) {
  StartGame([&] {
    user().sellData.allSkinID = {"Skin_3"};
    user().sellData.timer = kNow + 3600;
    user().Rock = 150;
  });
  Open();
  EXPECT_EQ(card(0).priceLab->text, "200");
  Press(card(0).buyByRockBtn.get());
  EXPECT_FALSE(user().FindSkin("Skin_3")->isHave);
  EXPECT_EQ(user().Rock, 150);
  user().Rock = 250;
  Press(card(0).buyByRockBtn.get());
  Run(0.1);
  EXPECT_TRUE(user().FindSkin("Skin_3")->isHave);
  EXPECT_EQ(user().Rock, 50);
  EXPECT_EQ(store().raw()["GameData"]["Rock"], 50);
  EXPECT_EQ(ToastTexts(), (std::vector<std::string>{Text(GameTerms::NoRock), Text(GameTerms::buySuccess)}));
  EXPECT_TRUE(card(0).isHaveNode->activeSelf());
}

TEST_F(SkinsTest, TheCarouselSettlesOnTheNearerSkinAndTheWearButtonPutsItOn) {
  StartGame([&] { Own({"Skin_3", "Skin_5"}); });
  Open();
  ASSERT_EQ(CarouselIds(), (std::vector<std::string>{"Skin_1", "Skin_3", "Skin_5"}));
  EXPECT_EQ(carousel().checkNowSkinID(), "Skin_1");
  EXPECT_TRUE(panel().isTakedNode->activeSelf());
  EXPECT_FALSE(panel().takeNode->activeSelf());
  struct Case {
    float x;
    const char* settles;
  } cases[] = {{-1.0f, "Skin_1"}, {-1.4f, "Skin_3"}, {-3.6f, "Skin_3"},
               {-3.9f, "Skin_5"}, {-40, "Skin_5"},   {9, "Skin_1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    panel().DealTouchStart(true);
    carousel().allNode->SetLocalPosition({c.x, 0, 0});
    Run(0.1);
    // Held past either end, it stops 1.2 beyond the last skin.
    float x = carousel().allNode->localPosition().x;
    EXPECT_GE(x, -2 * SkinNode::kSpacing - SkinNode::kOverrun - 1e-4f);
    EXPECT_LE(x, SkinNode::kOverrun + 1e-4f);
    panel().DealTouchStart(false);
    Run(1.5);
    EXPECT_EQ(carousel().checkNowSkinID(), c.settles);
  }
  // The centred skin is Skin_1 again: drag to Skin_5 and wear it.
  panel().DealTouchStart(true);
  panel().DealTouchDrag({-2 * SkinNode::kSpacing / pm::Time::deltaTime(), 0});
  panel().DealTouchStart(false);
  Run(1.5);
  ASSERT_EQ(carousel().checkNowSkinID(), "Skin_5");
  ASSERT_TRUE(panel().takeNode->activeSelf());
  PlayerSkin* before = player().skin.get();
  Press(panel().takeBtn.get());
  Run(0.1);
  EXPECT_EQ(user().nowUsingSkinID, "Skin_5");
  EXPECT_EQ(store().raw()["GameData"]["nowUsingSkinID"], "Skin_5");
  EXPECT_NE(player().skin.get(), before);
  EXPECT_TRUE(panel().isTakedNode->activeSelf());
  // The centred skin is shown full size, its neighbours smaller.
  EXPECT_NEAR(carousel().allSkin[2].body->localScale().x, 1.0f, 0.05f);
  EXPECT_NEAR(carousel().allSkin[1].body->localScale().x, 0.8f, 1e-3f);
}

TEST_F(SkinsTest, TheDrawnOffersAreOneAdvertSkinAndTwoGemSkinsNotOwned) {
  StartGame();
  std::set<std::string> ad = {"Skin_2", "Skin_4", "Skin_7"}, rock = {"Skin_3", "Skin_5", "Skin_6"};
  for (int run = 0; run < 20; ++run) {
    game().ResetSellSkinData();
    const auto& offer = user().sellData.allSkinID;
    ASSERT_EQ(offer.size(), 3u);
    EXPECT_TRUE(ad.count(offer[0]));
    EXPECT_TRUE(rock.count(offer[1]) && rock.count(offer[2]) && offer[1] != offer[2]);
  }
}

// Records from older builds may name skins no longer configured: they are
// kept in the record, never shown, and never worn.
TEST_F(SkinsTest, SkinsNoLongerConfiguredAreSkippedAndTheWornOneFallsBackToAnOwnedOne) {
  store().raw()["GameData"] = [] {
    UserData u;
    u.setData = SetData();
    u.allSkin = {{"Skin_1", true, 0}, {"Skin_Old", true, 0}, {"Skin_3", true, 0}};
    u.nowUsingSkinID = "Skin_Old";
    u.sellData = {kNow + 3000, {"Skin_Old", "Skin_5"}};
    return nlohmann::json(u);
  }();
  pm::LogCapture log;
  StartGame();
  EXPECT_EQ(user().nowUsingSkinID, "Skin_1");
  EXPECT_TRUE(log.Contains("Skin_Old", pm::LogLevel::Warning));
  EXPECT_TRUE(user().FindSkin("Skin_Old"));  // kept
  Open();
  EXPECT_EQ(CarouselIds(), (std::vector<std::string>{"Skin_1", "Skin_3"}));
  EXPECT_TRUE(card(0).node()->activeSelf());
  EXPECT_TRUE(card(0).buyByRock->activeSelf());
  EXPECT_EQ(card(0).priceLab->text, "500");  // Skin_5, the first configured offer
  EXPECT_FALSE(card(1).node()->activeSelf());

  // A worn skin that is configured but not owned is not worn either.
  struct Case {
    const char* worn;
    const char* wears;
  } cases[] = {{"Skin_6", "Skin_1"}, {"Skin_3", "Skin_3"}, {"", "Skin_1"}};
  for (const auto& c : cases) {
    user().nowUsingSkinID = c.worn;
    game().CheckData();
    EXPECT_EQ(user().nowUsingSkinID, c.wears) << c.worn;
  }
}

TEST_F(SkinsTest, DealTimeAlwaysHasThreeFields) {
  struct Case {
    int64_t s;
    const char* text;
  } cases[] = {{59, "00:00:59"}, {3600, "01:00:00"}, {3725, "01:02:05"}, {36000, "10:00:00"}, {-5, "00:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(SkinUI::DealTime(c.s), c.text);
}

}  // namespace
