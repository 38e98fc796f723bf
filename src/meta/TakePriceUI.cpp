/*
 * Shows a prize and, when a cash prize is closed, sends icons flying to the counter. ShowUI keeps
 * the kind and the sum for CloseMe, which starts the flight and then closes the panel. The shared
 * switch is canUpdataMoney: FlyCash turns it off for the flight, and either the end of the flight
 * or HideUI turns it on again, with cashFlying_ deciding which.
 */
#include "meta/TakePriceUI.h"

#include "core/AudioManager.h"
#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "core/NodeDisplay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Text.h"

void TakePriceUI::ShowUI(AllLuckKind kind, const std::string& msg, const std::string& skinID, int money) {
  nowKind = kind;
  moneyNum = money;
  closing_ = false;
  PopUpPanel::ShowUI();
  const std::pair<AllLuckKind, pm::Node*> icons[] = {{AllLuckKind::Rock, RockNode.get()},
                                                     {AllLuckKind::Coin, CoinNode.get()},
                                                     {AllLuckKind::Skin, SkinNode.get()},
                                                     {AllLuckKind::MoreTake, MoreTakeNode.get()},
                                                     {AllLuckKind::DoubleCoin, DoubleCoinNode.get()},
                                                     {AllLuckKind::DealSpeed, DealSpeedNode.get()},
                                                     {AllLuckKind::EatSpeed, EatSpeedNode.get()},
                                                     {AllLuckKind::Money, MoneyNode.get()}};
  for (auto [k, icon] : icons) NodeDisplay::Show(icon, k == kind);
  NodeDisplay::SetText(msgLab.get(), msg);
  // The holder may still have an earlier prize's model, which would stand inside the new one.
  ClearSkin();
  GameSet& g = GameSet::Instance();
  if (kind == AllLuckKind::Skin && g.matter)
    if (const SkinConfig* skin = g.matter->CheckSkinData(skinID); skin && SkinMeshNode)
      skin->UIBody.Instantiate(SkinMeshNode.get());
}

void TakePriceUI::ClearSkin() {
  if (pm::Node* holder = SkinMeshNode.get())
    for (const auto& child : holder->children()) pm::Destroy(child.get());
}

void TakePriceUI::FlyCash() {
  GameManagerHooks* door = GameManagerHooks::Current();
  GameSet& g = GameSet::Instance();
  pm::Node* counter = door ? door->MoneyFlyEndNode.get() : nullptr;
  if (!door || !g.matter || !counter) {
    // With nowhere to fly to, the counter is let go at once, as no callback will do it later.
    if (door) door->canUpdataMoney = true;
    return;
  }
  cashFlying_ = true;
  door->canUpdataMoney = false;
  AudioManager::Play(&Matter::takeMoneyAudio);
  auto me = pm::Handle<TakePriceUI>::From(this);
  // One pulse takes 0.2 seconds, up to 1.1 and back to 1. It keeps a handle because the counter
  // may be gone by the time it runs.
  auto pulse = [h = counter->handle()] {
    pm::Node* c = h.get();
    if (!c) return;
    auto seq = pm::DOTween::Sequence(c);
    seq.Append(pm::DOScale(c, kPulseScale, kPulseTime));
    seq.Append(pm::DOScale(c, 1.0f, kPulseTime));
  };
  door->FlyObj(g.matter->Fly_Money, pm::Vector3(0.0f), counter->position(), kCashIcons, pulse, [me] {
    // The counter is released whether or not this panel still exists.
    if (GameManagerHooks* d = GameManagerHooks::Current()) d->canUpdataMoney = true;
    if (TakePriceUI* p = me.get()) p->cashFlying_ = false;
  });
}

void TakePriceUI::CloseMe() {
  // A second close before the panel hides would start another flight; ShowUI and HideUI clear the
  // flag.
  if (closing_) return;
  closing_ = true;
  GameSet& g = GameSet::Instance();
  if (nowKind == AllLuckKind::Money) {
    FlyCash();
    if (g.userData.CanShowMoneyTips) {
      g.userData.CanShowMoneyTips = false;
      g.SaveUserData();
      if (GameManagerHooks* door = GameManagerHooks::Current()) door->ShowPaypalTipUI(moneyNum);
    }
  }
  // Comes after FlyCash, so that a HideUI that follows finds cashFlying_ set and leaves the
  // counter waiting for the icons.
  PopUpPanel::CloseMe();
}

void TakePriceUI::HideUI() {
  // A panel that is not open must not release the counter or bring back the luck bar.
  if (!isOpen()) return;
  closing_ = false;
  ClearSkin();
  PopUpPanel::HideUI();
  GameManagerHooks* door = GameManagerHooks::Current();
  if (!door) return;
  if (!cashFlying_) door->canUpdataMoney = true;
  door->SetLuckBarState(true);
}

void TakePriceUI::Deserialize(pm::PrefabReader& r) {
  PopUpPanel::Deserialize(r);
  r.NodeRef("RockNode", RockNode);
  r.NodeRef("CoinNode", CoinNode);
  r.NodeRef("SkinNode", SkinNode);
  r.NodeRef("MoreTakeNode", MoreTakeNode);
  r.NodeRef("DoubleCoinNode", DoubleCoinNode);
  r.NodeRef("DealSpeedNode", DealSpeedNode);
  r.NodeRef("EatSpeedNode", EatSpeedNode);
  r.NodeRef("MoneyNode", MoneyNode);
  r.NodeRef("SkinMeshNode", SkinMeshNode);
  r.Ref("msgLab", msgLab);
}
