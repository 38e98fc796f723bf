#pragma once
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/PointerEvent.h"

// A pressable button's animation: "Pressed" on pointer down, "Normal" on up.
class UI_anim_Bt : public pm::Component, public pm::PointerHandler {
 public:
  pm::Handle<pm::Animator> anim;
  uint32_t HandledPointerEvents() const override { return pm::PointerEvents::Down | pm::PointerEvents::Up; }
  void Start() override;
  void OnPointerDown(pm::PointerEventData&) override;
  void OnPointerUp(pm::PointerEventData&) override;
};
