#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/ui/PointerEvent.h"

namespace pm {

// A pressable control. onClick fires when a pointer is released over the
// same button it went down on, without having dragged, while the button is
// interactable (its own flag, enabled, and every CanvasGroup above allowing
// it). Drags pass through to the panels behind.
class Button : public Component, public PointerHandler {
 public:
  Delegate<> onClick;
  bool interactable = true;

  bool IsInteractable() const;
  // A pointer is down on the button (for a pressed look).
  bool isPressed() const { return pressed_; }

  uint32_t HandledPointerEvents() const override {
    return PointerEvents::Down | PointerEvents::Up | PointerEvents::Click;
  }
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void OnPointerClick(PointerEventData&) override;
  void OnDisable() override { pressed_ = false; }
  void Deserialize(PrefabReader& r) override;

 private:
  bool pressed_ = false;
};

}  // namespace pm
