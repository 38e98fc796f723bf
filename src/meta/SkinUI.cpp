/*
 * Drives the skin panel and passes its input on to the SkinNode that holds the 3D models.
 * SetUIState is the full redraw, run on opening, after wearing a skin and when the offers are
 * renewed. Touches take a shorter way: a drag only moves the row, and the release sets the wear
 * button again. FixedUpdate keeps the gem count and the offer timer current, while LateUpdate
 * hands the panel's screen rectangles to SkinNode::Place.
 */
#include "meta/SkinUI.h"

#include <cstdio>

#include "characters/Player.h"
#include "core/AudioManager.h"
#include "core/Event_OnVessaEvent.h"
#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "core/NodeDisplay.h"
#include "meta/SkinItem.h"
#include "meta/SkinNode.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// A missing rect gives zero height, which Place takes as no window.
pm::Vector4 ScreenRect(const pm::RectTransform* rt) {
  if (!rt) return pm::Vector4(0.0f);
  pm::Rect r = rt->GetScreenRect();
  return {r.x, r.y, r.width, r.height};
}
}  // namespace

SkinNode* SkinUI::skinNode() const {
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Node* n = door ? door->skinNode.get() : nullptr;
  return n ? n->GetComponent<SkinNode>() : nullptr;
}

void SkinUI::Awake() {
  PopUpPanel::Awake();
  // The callbacks hold a handle instead of this, so an event that comes after the panel is gone
  // does nothing.
  auto me = pm::Handle<SkinUI>::From(this);
  if (Event_OnVessaEvent* area = touch.get()) {
    area->OnPointerDownEvent.Add([me](pm::PointerEventData&) {
      if (SkinUI* p = me.get()) p->DealTouchStart(true);
    });
    area->OnPointerEventUpEvent.Add([me](pm::PointerEventData&) {
      if (SkinUI* p = me.get()) p->DealTouchStart(false);
    });
    area->OnDragEvent.Add([me](pm::PointerEventData& e) {
      if (SkinUI* p = me.get()) p->DealTouchDrag(e.delta);
    });
  }
}

void SkinUI::ShowSkinNode(bool on) {
  if (SkinNode* s = skinNode()) NodeDisplay::Show(s->node(), on);
}

void SkinUI::ShowUI() {
  PopUpPanel::ShowUI();
  ShowSkinNode(true);
  SetUIState();
}

void SkinUI::HideUI() {
  ShowSkinNode(false);
  PopUpPanel::HideUI();
}

void SkinUI::SetUIState() {
  GameSet& g = GameSet::Instance();
  if (!g.matter) return;
  // Ownership is granted first because the carousel rebuilt below takes owned skins only.
  for (SkinData& s : g.userData.allSkin)
    if (const SkinConfig* c = g.matter->FindSkin(s.id); c && c->kind == SkinKind::ad && s.adNum >= c->value)
      s.isHave = true;
  g.SaveUserData();
  // Offered skins no longer configured have no card.
  std::vector<std::string> offered;
  // Card numbers follow this filtered list, so a dropped id leaves no hole: if the first of three
  // is dropped, cards 0 and 1 show the other two.
  for (const std::string& id : g.userData.sellData.allSkinID)
    if (g.matter->FindSkin(id) && g.userData.FindSkin(id)) offered.push_back(id);
  NodeDisplay::Show(sellSkinNode.get(), !offered.empty());
  for (size_t k = 0; k < allItem.size(); ++k) {
    SkinItem* card = allItem[k].get();
    if (!card) continue;
    bool shown = k < offered.size();
    NodeDisplay::Show(card->node(), shown);
    if (shown)
      card->SetState(static_cast<int>(k), offered[k], *this);
    else if (SkinNode* s = skinNode())
      s->SetShowSkinState(static_cast<int>(k), "");
  }
  // The rebuild centres the worn skin again. The button state is read from the centred skin, so it
  // has to come second.
  if (SkinNode* s = skinNode()) s->SetSkinState();
  SetSkinBtnState();
}

void SkinUI::SetSkinBtnState() {
  NodeDisplay::Show(takeNode.get(), false);
  NodeDisplay::Show(isTakedNode.get(), false);
  // A listener is added further down on each call that offers the skin; without this clearing, one
  // click would run Wear several times.
  if (pm::Button* b = takeBtn.get()) b->onClick.Clear();
  SkinNode* s = skinNode();
  std::string centred = s ? s->checkNowSkinID() : "";
  if (centred.empty()) return;
  if (centred == GameSet::Instance().userData.nowUsingSkinID) {
    NodeDisplay::Show(isTakedNode.get(), true);
    return;
  }
  NodeDisplay::Show(takeNode.get(), true);
  if (pm::Button* b = takeBtn.get())
    b->onClick.Add([me = pm::Handle<SkinUI>::From(this)] {
      if (SkinUI* p = me.get()) p->Wear();
    });
}

void SkinUI::Wear() {
  AudioManager::Play(&Matter::BtnAudio);
  SkinNode* s = skinNode();
  // Read again at the click, so the skin that is nearest now is the one worn.
  std::string centred = s ? s->checkNowSkinID() : "";
  if (centred.empty()) return;
  GameSet& g = GameSet::Instance();
  g.userData.nowUsingSkinID = centred;
  g.SaveUserData();
  // The new id is already stored, so the rebuilt carousel centres the chosen skin and the button
  // gives way to the worn mark.
  SetUIState();
  if (GameManagerHooks* door = GameManagerHooks::Current())
    if (Player* p = door->player.get()) p->SetSkinState();
}

void SkinUI::DealTouchStart(bool isOn) {
  SkinNode* s = skinNode();
  if (!s) return;
  // Settling is off while the finger is down, or Step would pull the row against the drag.
  s->canAuto = !isOn;
  if (!isOn) SetSkinBtnState();
}

void SkinUI::DealTouchDrag(pm::Vector2 drag) {
  if (SkinNode* s = skinNode()) s->Drag(drag.x, pm::Time::deltaTime());
}

std::string SkinUI::DealTime(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char buf[48];
  // 3725 seconds give "01:02:05". Two digits are a minimum, so 100 hours print as "100:00:00", and
  // even the largest int64_t fits the buffer.
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
  return buf;
}

void SkinUI::FixedUpdate() {
  GameSet& g = GameSet::Instance();
  bool english = g.nowLan() == Lan::En;
  NodeDisplay::Show(RockNode.get(), english);
  if (english) NodeDisplay::SetText(rockLab.get(), std::to_string(g.userData.Rock));
  const int64_t now = GameSet::NowSeconds();
  if (g.SkinOfferDue(now, true)) {
    // Renewed before the timer text is written below, so that text already counts to the new
    // deadline.
    g.ResetSellSkinData();
    SetUIState();
  }
  if (sellSkinNode && sellSkinNode->activeSelf())
    NodeDisplay::SetText(timerLab.get(), DealTime(g.userData.sellData.timer - now));
}

void SkinUI::LateUpdate() {
  // Only where something is drawn do the models need lining up with the windows.
  if (!pm::Engine::Get().drawing()) return;
  SkinNode* s = skinNode();
  if (!s) return;
  cardWindows_.clear();
  for (const auto& card : allItem) {
    SkinItem* item = card.get();
    // A hidden card still gets an entry, all zeros: Place matches cards to spots by index, and
    // leaving one out would shift the rest.
    cardWindows_.push_back(item && item->node()->activeInHierarchy() ? ScreenRect(item->view.get())
                                                                     : pm::Vector4(0.0f));
  }
  s->Place(ScreenRect(carouselView.get()), cardWindows_);
}

void SkinUI::Deserialize(pm::PrefabReader& r) {
  PopUpPanel::Deserialize(r);
  r.Ref("touch", touch);
  r.Ref("rockLab", rockLab);
  r.Ref("timerLab", timerLab);
  r.RefList("allItem", allItem);
  r.NodeRef("sellSkinNode", sellSkinNode);
  r.NodeRef("takeNode", takeNode);
  r.NodeRef("isTakedNode", isTakedNode);
  r.NodeRef("RockNode", RockNode);
  r.Ref("takeBtn", takeBtn);
  r.Ref("carouselView", carouselView);
}
