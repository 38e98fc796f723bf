/*
 * Drives the store and settings panels through a running scene: a test starts the game, opens a
 * panel through gm(), lets simulated time pass and fires the buttons' click events. Results are
 * read from the live user data, from the raw save and from what the panel shows, so the three have
 * to agree. Panel references belong to the current scene and must be fetched again after a restart
 * or a reload. A last test needs no scene and checks which addresses the link recorder accepts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameTerms.h"
#include "core/ProgressCode.h"
#include "core/SceneWorld.h"
#include "core/ToastUI.h"
#include "meta/SettingUI.h"
#include "meta/StoreUI.h"
#include "platform/audio/Audio.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/engine/Resources.h"
#include "platform/services/Clipboard.h"
#include "platform/services/Localization.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "publisher/IAPProducts.h"

namespace {

using nlohmann::json;

// The store and settings panels on the real game scene.
class StorePanelTest : public SceneWorld {
 protected:
  // The cast is unchecked: it relies on the scene having put a StoreUI behind this handle.
  StoreUI& shopPanel() { return *static_cast<StoreUI*>(gm().storeUI.get()); }
  SettingUI& settingsPanel() { return *static_cast<SettingUI*>(gm().settingUI.get()); }
  // Invokes the click event directly, with no check whether something covers the button; reach is
  // tested through the dump instead. A failed ASSERT leaves only this helper, so the calling test
  // goes on with the failure recorded.
  void Press(const pm::Handle<pm::Node>& at) {
    pm::Button* b = at ? at->GetComponent<pm::Button>() : nullptr;
    ASSERT_NE(b, nullptr);
    b->onClick.Invoke();
  }
  // Looks the term up in the current language, so the expectations hold in either one.
  std::string Text(const char* term) { return pm::Services::Get().localization->Get(term); }
  // A new process on the same saves, back on the game scene.
  void Restart() {
    // References taken before this call belong to the old scene and must not be used after it.
    NewProcess();
    StartGame();
  }
  json Dump() { return pm::DumpRegistry::Build("test"); }
};

TEST_F(StorePanelTest, FreeGemsComeForAnAdvertAtMostEveryFiveMinutes) {
  StartGame();
  gm().ShowStoreUIClick();
  Run(0.4);
  StoreUI& s = shopPanel();
  EXPECT_EQ(s.adRockTips->text, Text(GameTerms::WatchAD));
  EXPECT_EQ(s.adRockBG->color, s.canAD);
  Press(s.adRockBtn);
  // Load, watch and reward times add up to the whole advert; the half second leaves room for the
  // gems to be granted.
  Run(ads().loadSeconds + ads().watchSeconds + ads().rewardShownSeconds + 0.5);
  EXPECT_EQ(user().Rock, StoreUI::kFreeRock);
  // The stored value is the moment the cooling ends, not the moment of the claim. The wall clock
  // stands still during Run, which is why the label below still reads the full 05:00.
  EXPECT_EQ(user().adRockTimer, kNow + StoreUI::kFreeRockCooling);
  EXPECT_EQ(store().raw()["GameData"]["Rock"], StoreUI::kFreeRock);
  Steps(1);
  EXPECT_EQ(s.adRockTips->text, "05:00");
  EXPECT_EQ(s.adRockBG->color, s.noAD);
  // Cooling: no advert, a toast.
  size_t asked = ads().requests.size();
  Press(s.adRockBtn);
  Run(0.1);
  EXPECT_EQ(ads().requests.size(), asked);
  EXPECT_EQ(ToastTexts().back(), Text(GameTerms::cooling));
  // The end moment itself still counts as cooling: after 300 seconds the remainder is 0 and the
  // label shows 00:00, and only the next second brings the offer back.
  clock().Shift(300);  // at T + 300: not yet
  Steps(1);
  EXPECT_EQ(s.adRockTips->text, "00:00");
  clock().Shift(1);
  Steps(1);
  EXPECT_EQ(s.adRockTips->text, Text(GameTerms::WatchAD));
  Press(s.adRockBtn);
  Run(ads().loadSeconds + ads().watchSeconds + ads().rewardShownSeconds + 0.5);
  EXPECT_EQ(user().Rock, 2 * StoreUI::kFreeRock);
  // The clock set back a day does not keep the gems away for a day.
  clock().Shift(-86400);
  Steps(1);
  EXPECT_EQ(s.adRockTips->text, Text(GameTerms::WatchAD));
  // The second claim came at kNow + 301, so its cooling ends at kNow + 601. Seen from a day
  // earlier the remainder is far longer than one cooling period, and that counts as ready. A
  // remainder of 299 seconds, as in the next line, does not.
  EXPECT_TRUE(StoreUI::FreeRockReady(kNow + 301 + 300, kNow + 301 - 86400));
  EXPECT_FALSE(StoreUI::FreeRockReady(kNow + 300, kNow + 1));
}

TEST_F(StorePanelTest, TheAdvertFreeModeBoughtInTheStoreHidesItsOffersAndTheSeller) {
  // Levels count from 0, so this is the second map, where the test expects the seller.
  StartGame([&] { user().NowLevel = 1; });
  ASSERT_TRUE(map().noADSeller);
  EXPECT_TRUE(map().noADSeller->node()->activeSelf());
  gm().ShowStoreUIClick();
  Run(0.4);
  StoreUI& s = shopPanel();
  EXPECT_TRUE(s.BuyNoADNode->activeSelf());
  EXPECT_FALSE(s.NoADOwnedNode->activeSelf());
  EXPECT_EQ(s.noADPriceLab->text, "$0.00");
  // One purchase brings both the advert-free mode and 300 gems, and its answer comes after
  // purchaseSeconds.
  Press(s.giftBtn);
  Run(shop().purchaseSeconds + 0.2);
  EXPECT_TRUE(user().isNoAD);
  EXPECT_EQ(user().Rock, 300);
  EXPECT_FALSE(s.BuyNoADNode->activeSelf());
  EXPECT_TRUE(s.NoADOwnedNode->activeSelf());
  EXPECT_EQ(ToastTexts().back(), Text(GameTerms::buySuccess));
  Steps(1);
  EXPECT_FALSE(map().noADSeller->node()->activeSelf());
  // A store replay of the package grants no further gems.
  shop().ReplayPurchase(IAPProducts::NoAdsRock);
  Run(0.1);
  EXPECT_EQ(user().Rock, 300);
}

TEST_F(StorePanelTest, EachGemButtonBuysItsPack) {
  StartGame();
  gm().ShowStoreUIClick();
  Run(0.4);
  StoreUI& s = shopPanel();
  ASSERT_EQ(s.rockBtns.size(), 5u);
  int total = 0;
  for (int i = 0; i < 5; ++i) {
    Press(s.rockBtns[static_cast<size_t>(i)]);
    Run(shop().purchaseSeconds + 0.2);
    // The amount comes from the label beside the button, so what the panel promises is compared
    // with what the purchase grants.
    total += std::stoi(s.rockBtns[static_cast<size_t>(i)]->parent()->Find("Gems")->GetComponent<pm::Text>()->text);
    EXPECT_EQ(user().Rock, total) << i;
    // Buttons and kRockProducts are matched by index alone; reordering one without the other would
    // make a button buy another pack.
    EXPECT_EQ(shop().purchases.back(), StoreUI::kRockProducts[i]);
  }
  // Pins the labels themselves, 10780 gems in all; the loop alone would accept any amounts as long
  // as label and grant agree.
  EXPECT_EQ(total, 80 + 500 + 1200 + 2500 + 6500);
}

TEST_F(StorePanelTest, TheDumpListsTheOpenPanelAndOnlyButtonsAFingerCanPress) {
  StartGame();
  Run(3);  // the HUD has come in
  // The dump is a snapshot, so it has to be built again after every change of panel.
  json ui = Dump()["ui"];
  EXPECT_EQ(ui["panels"], json::array());
  EXPECT_TRUE(ui["buttons"].contains("Game/Canvas/AllUI/Buttons/Store"));
  gm().ShowStoreUIClick();
  Run(0.4);
  ui = Dump()["ui"];
  EXPECT_EQ(ui["panels"], json::array({"StoreUI"}));
  EXPECT_TRUE(ui["buttons"].contains("Game/Canvas/Panels/StoreUI/Content/Header/Close"));
  EXPECT_TRUE(ui["buttons"].contains("Game/Canvas/Panels/StoreUI/Content/Gems/Pack1/Buy"));
  // The HUD under the panel's background is out of reach.
  EXPECT_FALSE(ui["buttons"].contains("Game/Canvas/AllUI/Buttons/Store"));
  // Opening a panel replaces the one before: the list holds the new name alone, not a stack of
  // two.
  gm().ShowSettingUIClick();
  Run(0.4);
  EXPECT_EQ(Dump()["ui"]["panels"], json::array({"SettingUI"}));
  gm().ShowSkinUIClick();
  Run(0.4);
  EXPECT_EQ(Dump()["ui"]["panels"], json::array({"SkinUI"}));
  gm().skinUI->CloseMe();
  Run(0.3);
  EXPECT_EQ(Dump()["ui"]["panels"], json::array());
  // The test store's sheet, its buttons and the account.
  game().IAPBuy(IAPProducts::rock80, nullptr);
  // No time has run since the purchase was asked for, so the sheet is still waiting for an answer.
  json d = Dump();
  EXPECT_EQ(d["store"]["sheet"]["id"], IAPProducts::rock80);
  EXPECT_TRUE(d["ui"]["buttons"].contains("TestStoreHolder/TestStoreSheet/Sheet/Card/Approve"));
}

TEST_F(StorePanelTest, SwitchesShowTheirStateAndLastOverARestart) {
  StartGame();
  gm().ShowSettingUIClick();
  Run(0.4);
  SettingUI* p = &settingsPanel();
  // A knob at +kKnobX means on and at -kKnobX off; a new save starts with all three switches on.
  for (auto* knob : {p->musicIcon.get(), p->shakeIcon.get(), p->joyIcon.get()})
    EXPECT_EQ(knob->GetComponent<pm::RectTransform>()->anchoredPosition().x, SettingUI::kKnobX);
  ASSERT_TRUE(gm().bgm->isPlaying());
  Press(p->musicBtn);
  EXPECT_FALSE(gm().bgm->isPlaying());  // at once
  Press(p->shakeBtn);
  Press(p->joyBtn);
  EXPECT_EQ(p->musicIcon->GetComponent<pm::RectTransform>()->anchoredPosition().x, -SettingUI::kKnobX);
  EXPECT_EQ(p->musicBg->color, p->offIma);
  EXPECT_EQ(p->joyIcon->GetComponent<pm::RectTransform>()->anchoredPosition().x, -SettingUI::kKnobX);
  // Compares the whole object, so an extra or missing key in the saved settings fails too.
  EXPECT_EQ(store().raw()["GameData"]["setData"], json({{"music", false}, {"shake", false}, {"joy", false}}));
  Restart();
  EXPECT_FALSE(game().settings().music);
  EXPECT_FALSE(game().settings().shake);
  EXPECT_FALSE(game().settings().joy);
  EXPECT_FALSE(gm().bgm->isPlaying());
  gm().ShowSettingUIClick();
  Run(0.4);
  p = &settingsPanel();
  EXPECT_EQ(p->shakeIcon->GetComponent<pm::RectTransform>()->anchoredPosition().x, -SettingUI::kKnobX);
  Press(p->musicBtn);
  EXPECT_TRUE(gm().bgm->isPlaying());
  EXPECT_EQ(p->musicBg->color, p->onIma);
}

TEST_F(StorePanelTest, PageButtonsOpenTheConfiguredAddressesAndRestoreAsksTheStore) {
  StartGame();
  gm().ShowSettingUIClick();
  Run(0.4);
  SettingUI& p = settingsPanel();
  EXPECT_TRUE(p.YHXYNode->activeSelf());
  EXPECT_TRUE(p.RestoreNode->activeSelf());
  Press(p.privacyBtn);
  Press(p.userTermsBtn);
  auto& links = static_cast<pm::RecordingExternalLinks&>(*pm::Services::Get().externalLinks);
  const json& addresses = *pm::Resources::LoadJson("config/Publisher");
  // The order counts as well: privacy was pressed first, then the terms.
  EXPECT_EQ(links.opened, (std::vector<std::string>{addresses["privacyURL"], addresses["userPolicyURL"]}));
  EXPECT_EQ(Dump()["links"], json(links.opened));
  // The account owns the product while the save does not know it yet; restoring has to carry it
  // over.
  shop().owned = {IAPProducts::NoAds};
  Press(p.restoreBtn);
  Run(shop().purchaseSeconds + 0.2);
  EXPECT_TRUE(user().isNoAD);
  EXPECT_EQ(ToastTexts().back(), Text(GameTerms::restoreDone));
}

// The progress code, the language and the session's recording, each
// through its own button on the panel.
TEST_F(StorePanelTest, TheSettingsButtonsCopyPasteSwitchLanguageAndHandOverTheRecording) {
  StartGame();
  gm().ShowSettingUIClick();
  Run(0.4);
  SettingUI* p = &settingsPanel();
  pm::Clipboard& clipboard = *pm::Services::Get().clipboard;
  // Set just before the press, so 321 in the code shows that it holds the state of that moment.
  user().Coin = 321;
  Press(p->copyBtn);
  UserData copied;
  ASSERT_EQ(ProgressCode::Read(clipboard.text, copied), ProgressCode::Refusal::None) << clipboard.text;
  EXPECT_EQ(copied.Coin, 321);
  Run(0.1);
  EXPECT_EQ(ToastTexts().back(), Text(GameTerms::ProgressCopied));

  // Differs from the copied amount, so a return to 321 can only come from the pasted code.
  user().Coin = 5;
  Press(p->pasteBtn);
  // Pasting loads the scene again, so the panel has to be opened and fetched anew afterwards.
  Run(3.0);
  ASSERT_EQ(engine->activeScene().name(), "Game");
  EXPECT_EQ(user().Coin, 321);
  EXPECT_EQ(store().raw()["GameData"]["Coin"], 321);

  // Nothing to hand over unless the session is recorded.
  gm().ShowSettingUIClick();
  Run(0.4);
  p = &settingsPanel();
  EXPECT_FALSE(p->recordingNode->activeSelf());
  int offered = 0;
  // Counts its calls and returns true from the first one on. The later count of 1 also shows that
  // opening the panel and building the dump do not call it.
  pm::Services::Get().sessionDownload.offer = [&offered] { return ++offered > 0; };
  p->CloseMe();
  Run(0.3);
  gm().ShowSettingUIClick();
  Run(0.4);
  EXPECT_TRUE(p->recordingNode->activeSelf());
  EXPECT_TRUE(Dump()["ui"]["buttons"].contains("Game/Canvas/Panels/SettingUI/Content/Recording/Download"));
  Press(p->recordingBtn);
  EXPECT_EQ(offered, 1);
  // The lambda refers to the local counter, so the global service has to drop it before the test
  // ends.
  pm::Services::Get().sessionDownload = {};

  // The other language, kept for the next start; every text is shown anew.
  const bool wasChinese = pm::Services::Get().localization->language() == pm::Language::Chinese;
  const std::string before = p->languageBtn->GetComponentInChildren<pm::Text>()->text;
  Press(p->languageBtn);
  Run(3.0);
  ASSERT_EQ(engine->activeScene().name(), "Game");
  EXPECT_EQ(pm::Services::Get().localization->language() == pm::Language::Chinese, !wasChinese);
  EXPECT_EQ(pm::Services::Get().prefs->GetString(pm::Localization::kPrefKey), wasChinese ? "en" : "zh");
  gm().ShowSettingUIClick();
  Run(0.4);
  p = &settingsPanel();
  const std::string after = p->languageBtn->GetComponentInChildren<pm::Text>()->text;
  EXPECT_NE(after, before);
  EXPECT_EQ(after, Text("Language"));
  // A new process on this device starts in the choice.
  const pm::Language device = wasChinese ? pm::Language::Chinese : pm::Language::English;
  // device is the language from before the switch, so the opposite result can only come from the
  // stored preference.
  EXPECT_EQ(pm::Localization::Chosen(pm::Services::Get().prefs.get(), device) == pm::Language::Chinese, !wasChinese);
}

// The refused entries have a scheme other than a web one, a space or line break inside, text ahead
// of the scheme, or nothing at all. The accepted address carries a query and a fragment, so these
// must pass.
TEST(ExternalLinksTest, OnlyPlainWebAddressesOpen) {
  pm::RecordingExternalLinks links;
  for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "https://a.b/c d", "https://a.b/\nx",
                          "-e http://x", "", "ftp://x"})
    EXPECT_FALSE(links.Open(bad)) << bad;
  EXPECT_TRUE(links.Open("https://quillbrook.games/panmire/privacy-policy?lang=en#top"));
  // The seven refused addresses leave no entry behind.
  EXPECT_EQ(links.opened.size(), 1u);
}

}  // namespace
