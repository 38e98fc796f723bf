/*
 * Opens, closes and lays out the folding button list. Awake wires the clicks, Toggle switches the
 * list node on or off, and that node's active flag is the only record of whether the menu is open.
 * While it is open, LateUpdate lays the buttons out again each frame.
 */
#include "game/HudMenu.h"

#include "core/AudioManager.h"
#include "core/Matter.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

void HudMenu::Deserialize(pm::PrefabReader& r) {
  r.NodeRef("list", list);
  r.Get("rowStep", rowStep);
  r.Get("padding", padding);
  if (rowStep <= 0) r.Error("rowStep must be positive");
}

void HudMenu::Awake() {
  auto me = pm::Handle<HudMenu>::From(this);
  if (auto* b = node()->GetComponent<pm::Button>())
    b->onClick.Add([me] {
      if (HudMenu* m = me.get()) m->Toggle();
    });
  // Buttons are wired once, here; a child added to the list later would not close it when pressed.
  if (pm::Node* l = list.get())
    for (const auto& child : l->children())
      if (auto* b = child->GetComponent<pm::Button>())
        b->onClick.Add([me] {
          if (HudMenu* m = me.get()) m->Close();
        });
}

bool HudMenu::IsOpen() const { return list && list->activeSelf(); }

void HudMenu::Open() {
  pm::Node* l = list.get();
  if (!l || l->activeSelf()) return;
  l->SetActive(true);
  Arrange();
}

void HudMenu::Close() {
  if (pm::Node* l = list.get(); l && l->activeSelf()) l->SetActive(false);
}

void HudMenu::Toggle() {
  AudioManager::Play(&Matter::BtnAudio);
  if (IsOpen())
    Close();
  else
    Open();
}

bool HudMenu::Holds(const pm::Node& n) const {
  const pm::Node* l = list.get();
  for (const pm::Node* p = n.parent(); l && p; p = p->parent())
    if (p == l) return true;
  return false;
}

// Buttons come and go while the list is open (no ads once bought).
void HudMenu::LateUpdate() {
  if (IsOpen()) Arrange();
}

void HudMenu::Arrange() {
  pm::Node* l = list.get();
  auto* frame = l ? l->GetComponent<pm::RectTransform>() : nullptr;
  if (!frame) return;
  float y = -padding, bottom = 0;
  for (const auto& child : l->children()) {
    auto* rt = child->activeSelf() ? child->GetComponent<pm::RectTransform>() : nullptr;
    if (!rt) continue;
    // Written only on a change, as this runs every frame while the list is open.
    if (rt->anchoredPosition().y != y) rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
    bottom = y - rt->sizeDelta.y;
    y -= rowStep;
  }
  // Two buttons 120 high, with the default steps, stand at -12 and -156; the lower one ends at
  // -276, so the height is 288. With none shown it is 0.
  float height = bottom < 0 ? padding - bottom : 0;
  if (frame->sizeDelta.y != height) frame->sizeDelta.y = height;
}
