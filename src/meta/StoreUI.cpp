/*
 * Sells gems and the advert-free mode, and gives free gems for an advert. Awake ties the buttons
 * to their methods; the purchases all go through Buy to GameSet::IAPBuy, while ADRockClick goes
 * through PlayVideoAD. The panel stores neither balance nor ownership itself: FixedUpdate reads
 * them afresh with the prices and adRockTimer, so changes made elsewhere appear without a call to
 * the panel.
 */
#include "meta/StoreUI.h"

#include "core/AudioManager.h"
#include "core/ButtonBinding.h"
#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "core/NodeDisplay.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "publisher/IAPProducts.h"
#include "publisher/PXNSDKManager.h"

// Position alone links a button, its price label and its product, so a new order here needs the
// same order in rockBtns and rockPriceLabs.
const char* const StoreUI::kRockProducts[5] = {IAPProducts::rock80, IAPProducts::rock500, IAPProducts::rock1200,
                                               IAPProducts::rock2500, IAPProducts::rock6500};

namespace {
void ShowPrice(const pm::Handle<pm::Text>& label, const char* product) {
  const pm::Store* store = pm::Services::Get().store.get();
  const pm::StoreProduct* p = store ? store->FindProduct(product) : nullptr;
  // Until the store has answered there is no price to show.
  NodeDisplay::SetText(label.get(), p ? p->priceText : "...");
}
}  // namespace

bool StoreUI::FreeRockReady(int64_t adRockTimer, int64_t now) {
  // The timer holds the second at which the wait ends. For a claim at 1000 it is 1300: at 1300 the
  // answer is still no, at 1301 yes. At 900 it lies 400 seconds ahead, longer than a wait can be,
  // so the clock has moved back and the gems are available.
  return adRockTimer < now || adRockTimer - now > kFreeRockCooling;
}

void StoreUI::Awake() {
  PopUpPanel::Awake();
  ButtonBinding::Bind(giftBtn.get(), this, &StoreUI::BuyGiftClick);
  ButtonBinding::Bind(noADBtn.get(), this, &StoreUI::BuyNoADClick);
  ButtonBinding::Bind(adRockBtn.get(), this, &StoreUI::ADRockClick);
  void (StoreUI::*rock[])() = {&StoreUI::BuyRock1Click, &StoreUI::BuyRock2Click, &StoreUI::BuyRock3Click,
                               &StoreUI::BuyRock4Click, &StoreUI::BuyRock5Click};
  // Stops at the shorter of the two lists, so surplus buttons stay unbound.
  for (size_t i = 0; i < rockBtns.size() && i < std::size(rock); ++i)
    ButtonBinding::Bind(rockBtns[i].get(), this, rock[i]);
}

void StoreUI::ShowUI() {
  PopUpPanel::ShowUI();
  SetUIState();
  GameSet& g = GameSet::Instance();
  // Logged here, once per opening, since FixedUpdate would repeat it on every tick.
  if (FreeRockReady(g.userData.adRockTimer, GameSet::NowSeconds()))
    PXNSDKManager::Instance().LogRewardAdBtnShow(kFreeRockPlacement);
  // Fills in the gem count and the countdown now, without waiting for the next tick.
  FixedUpdate();
}

void StoreUI::SetUIState() {
  ShowOffers();
  ShowPrices();
}

void StoreUI::ShowPrices() {
  ShowPrice(giftPriceLab, IAPProducts::NoAdsRock);
  ShowPrice(noADPriceLab, IAPProducts::NoAds);
  for (size_t i = 0; i < rockPriceLabs.size() && i < std::size(kRockProducts); ++i)
    ShowPrice(rockPriceLabs[i], kRockProducts[i]);
}

void StoreUI::ShowOffers() {
  bool owned = GameSet::Instance().userData.isNoAD;
  NodeDisplay::Show(BuyNoADNode.get(), !owned);
  NodeDisplay::Show(NoADOwnedNode.get(), owned);
}

void StoreUI::FixedUpdate() {
  GameSet& g = GameSet::Instance();
  const UserData& u = g.userData;
  NodeDisplay::SetText(rockLab.get(), std::to_string(u.Rock));
  // A purchase that arrives while the panel is up (a late approval, a restore)
  // shows at once, and so do the prices once the store has them.
  ShowOffers();
  ShowPrices();
  // Read once so that the colour and the countdown agree. When not ready, the time left is between
  // 0 and 300 seconds.
  const int64_t now = GameSet::NowSeconds();
  bool ready = FreeRockReady(u.adRockTimer, now);
  if (pm::Image* bgImage = adRockBG.get()) bgImage->color = ready ? canAD : noAD;
  auto* loc = pm::Services::Get().localization.get();
  NodeDisplay::SetText(adRockTips.get(), ready ? (loc ? loc->Get(GameTerms::WatchAD) : GameTerms::WatchAD)
                                               : GameSet::DealTime(u.adRockTimer - now));
}

void StoreUI::ADRockClick() {
  AudioManager::Play(&Matter::BtnAudio);
  GameSet& g = GameSet::Instance();
  if (!FreeRockReady(g.userData.adRockTimer, GameSet::NowSeconds())) {
    g.ShowToastTerm(GameTerms::cooling);
    return;
  }
  g.PlayVideoAD(kFreeRockPlacement, [] {
    GameSet& game = GameSet::Instance();
    // The wait runs from the reward, not from the click, and is set before Add_Rock so that its
    // save includes the new timer.
    game.userData.adRockTimer = GameSet::NowSeconds() + kFreeRockCooling;
    game.Add_Rock(kFreeRock);  // saves
    game.ShowToastTerm(GameTerms::lookSuccess);
  });
}

void StoreUI::Buy(const char* product, bool offersChange) {
  AudioManager::Play(&Matter::BtnAudio);
  GameSet::Instance().IAPBuy(product, [me = pm::Handle<StoreUI>::From(this), offersChange] {
    // Only the redraw needs the panel; the toast is shown even when the panel has gone.
    if (StoreUI* s = me.get(); s && offersChange) s->SetUIState();
    GameSet::Instance().ShowToastTerm(GameTerms::buySuccess);
  });
}

void StoreUI::BuyGiftClick() { Buy(IAPProducts::NoAdsRock, true); }
void StoreUI::BuyNoADClick() { Buy(IAPProducts::NoAds, true); }
// The index goes straight into kRockProducts, so callers must pass 0 to 4.
void StoreUI::BuyRock(int index) { Buy(kRockProducts[index], false); }

void StoreUI::Deserialize(pm::PrefabReader& r) {
  PopUpPanel::Deserialize(r);
  r.Ref("rockLab", rockLab);
  r.NodeRef("BuyNoADNode", BuyNoADNode);
  r.NodeRef("NoADOwnedNode", NoADOwnedNode);
  r.Ref("adRockBG", adRockBG);
  r.Ref("adRockTips", adRockTips);
  r.Get("canAD", canAD);
  r.Get("noAD", noAD);
  r.NodeRef("giftBtn", giftBtn);
  r.NodeRef("noADBtn", noADBtn);
  r.NodeRef("adRockBtn", adRockBtn);
  r.NodeRefList("rockBtns", rockBtns);
  r.Ref("giftPriceLab", giftPriceLab);
  r.Ref("noADPriceLab", noADPriceLab);
  r.RefList("rockPriceLabs", rockPriceLabs);
}
