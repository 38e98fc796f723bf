/*
 * Runs an offer panel from showing to reward, with the details taken from the subclass's offer().
 * ShowUI picks the free or the advert button by the offer's flag in the user data. Both buttons
 * lead to Grant, which changes and saves the record, and then to Granted, which closes the panel
 * and removes the pick-up. The free path does this at once, the advert path in a callback.
 */
#include "meta/BoostOfferUI.h"

#include "core/AudioManager.h"
#include "core/BoostTime.h"
#include "core/ButtonBinding.h"
#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "floor/GiveCoin.h"
#include "floor/Map.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "publisher/PXNSDKManager.h"

namespace {
void Show(pm::Node* n, bool on) {
  if (n) n->SetActive(on);
}
}  // namespace

void BoostOfferUI::Awake() {
  PopUpPanel::Awake();
  ButtonBinding::Bind(adNode.get(), this, &BoostOfferUI::ADBtnClick);
  ButtonBinding::Bind(freeNode.get(), this, &BoostOfferUI::FreeBtnClick);
}

void BoostOfferUI::ShowUI() {
  PopUpPanel::ShowUI();
  // freeFlag is a pointer to a member, so this line reads whichever flag the subclass named.
  const bool free = GameSet::Instance().userData.*offer().freeFlag;
  Show(freeNode.get(), free);
  Show(adNode.get(), !free);
  PXNSDKManager::Instance().LogRewardAdBtnShow(offer().shownKey);
}

void BoostOfferUI::Grant(const Offer& offer) {
  GameSet& g = GameSet::Instance();
  UserData& u = g.userData;
  if (offer.boostEnd) {
    BoostTime::Extend(u, u.*offer.boostEnd, GameSet::NowSeconds());
  } else {
    u.Add_Coin(kGiftCoins);
    GameManagerHooks* door = GameManagerHooks::Current();
    pm::Node* avatar = door ? door->PlayerNode() : nullptr;
    Map* map = door ? door->nowMap.get() : nullptr;
    // The coins are already in the record here; without an avatar or a map just the burst is left
    // out.
    if (avatar && map) GiveCoin::BurstCredited(kGiftCoins, avatar->position(), map->node());
  }
  g.SaveUserData();
}

void BoostOfferUI::Granted(const pm::Handle<BoostOfferUI>& panel, const pm::Handle<BoostPickups>& pickups,
                           BoostPickups::Slot slot) {
  if (BoostOfferUI* p = panel.get()) p->HideUI();
  // Consume gives false when nothing lies in the slot, and then there is no change to save.
  if (BoostPickups* b = pickups.get(); b && b->Consume(slot)) GameSet::Instance().SaveUserData();
}

void BoostOfferUI::FreeBtnClick() {
  AudioManager::Play(&Matter::BtnAudio);
  GameSet& g = GameSet::Instance();
  bool& free = g.userData.*offer().freeFlag;
  // The button shows only while the offer is free; a stale press grants nothing.
  if (!free) return;
  // Cleared before Grant, whose save then writes the used-up offer and the reward together.
  free = false;
  Grant(offer());
  g.ShowToastTerm(GameTerms::FreeAD);
  GameManagerHooks* door = GameManagerHooks::Current();
  Granted(pm::Handle<BoostOfferUI>::From(this), door ? door->boostPickups : pm::Handle<BoostPickups>(), offer().slot);
}

void BoostOfferUI::ADBtnClick() {
  AudioManager::Play(&Matter::BtnAudio);
  GameManagerHooks* door = GameManagerHooks::Current();
  const Offer* what = &offer();
  // The callback holds handles and not `this`, since the panel may be gone when the reward comes.
  GameSet::Instance().PlayVideoAD(what->placement, [what, me = pm::Handle<BoostOfferUI>::From(this),
                                                    pickups = door ? door->boostPickups : pm::Handle<BoostPickups>()] {
    Grant(*what);
    GameSet::Instance().ShowToastTerm(GameTerms::lookSuccess);
    Granted(me, pickups, what->slot);
  });
}

void BoostOfferUI::Deserialize(pm::PrefabReader& r) {
  PopUpPanel::Deserialize(r);
  r.NodeRef("adNode", adNode);
  r.NodeRef("freeNode", freeNode);
}
