/*
 * Tracks the pressed state from pointer events and invokes onClick, working out afresh at both
 * press and click whether the button may react.
 */
#include "platform/ui/Button.h"

#include "platform/engine/Prefab.h"
#include "platform/ui/CanvasGroup.h"

namespace pm {

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::Interactable(node());
}

void Button::OnPointerDown(PointerEventData&) { pressed_ = IsInteractable(); }

void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(PointerEventData&) {
  // Checked again because the button may have been locked since the press.
  if (IsInteractable()) onClick.Invoke();
}

void Button::Deserialize(PrefabReader& r) { r.Get("interactable", interactable); }

}  // namespace pm
