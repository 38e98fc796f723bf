/*
 * Sells the carry boost for gems on top of what the base offer panel does. offer() tells the base
 * which record fields and pickup slot are meant, and PayRockClick extends the same timer, then
 * reports through the base's Granted.
 */
#include "meta/MoreTakeUI.h"

#include <string>

#include "core/AudioManager.h"
#include "core/BoostTime.h"
#include "core/ButtonBinding.h"
#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "core/NodeDisplay.h"
#include "platform/engine/Prefab.h"

const BoostOfferUI::Offer& MoreTakeUI::offer() const {
  // Static because callers get a reference that must outlive the call.
  static const Offer kOffer{"wireless_stack", "wireless_stack", &UserData::canFreeMoreTake,
                            BoostPickups::Slot::MoreTake, &UserData::moreTakeTimer};
  return kOffer;
}

void MoreTakeUI::Awake() {
  BoostOfferUI::Awake();
  ButtonBinding::Bind(rockBuyNode.get(), this, &MoreTakeUI::PayRockClick);
}

void MoreTakeUI::ShowUI() {
  BoostOfferUI::ShowUI();
  // The gem option is offered in English only, which is the language the game speaks.
  const bool english = GameSet::Instance().nowLan() == Lan::En;
  NodeDisplay::Show(rockNode.get(), english);
  NodeDisplay::Show(rockBuyNode.get(), english);
  // Fills in the gem count at once instead of waiting for the next fixed step.
  FixedUpdate();
}

void MoreTakeUI::FixedUpdate() {
  NodeDisplay::SetText(rockNum.get(), std::to_string(GameSet::Instance().userData.Rock));
}

void MoreTakeUI::PayRockClick() {
  AudioManager::Play(&Matter::BtnAudio);
  GameSet& g = GameSet::Instance();
  UserData& u = g.userData;
  if (!u.Buyable_Rock(kRockPrice)) {
    g.ShowToastTerm(GameTerms::NoRock);
    return;
  }
  // The boost is added before the payment because Pay_Rock saves: one save then holds both the
  // longer timer and the gems spent.
  BoostTime::Extend(u, u.moreTakeTimer, GameSet::NowSeconds());
  g.ShowToastTerm(GameTerms::buySuccess);
  g.Pay_Rock(kRockPrice);  // saves
  GameManagerHooks* door = GameManagerHooks::Current();
  Granted(pm::Handle<BoostOfferUI>::From(this), door ? door->boostPickups : pm::Handle<BoostPickups>(), offer().slot);
}

void MoreTakeUI::Deserialize(pm::PrefabReader& r) {
  BoostOfferUI::Deserialize(r);
  r.Ref("rockNum", rockNum);
  r.NodeRef("rockNode", rockNode);
  r.NodeRef("rockBuyNode", rockBuyNode);
}
