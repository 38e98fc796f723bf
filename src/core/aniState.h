#pragma once
#include <functional>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// Sits on an animated model; animation events placed in its clips call Call().
class aniState : public pm::Component, public pm::AnimationEventReceiver {
 public:
  std::function<void()> AniCall;
  pm::Handle<pm::Animation> ani;
  pm::Handle<pm::Animator> anitor;

  // The callback may replace AniCall while it runs (the truck chains its
  // clips that way), so it runs from a copy.
  void Call() {
    if (!AniCall) return;
    std::function<void()> run = AniCall;
    run();
  }
  // Clip events named "Call" reach Call().
  bool OnAnimationEvent(const std::string& name) override {
    if (name != "Call") return false;
    Call();
    return true;
  }
  void Deserialize(pm::PrefabReader& r) override;
};
