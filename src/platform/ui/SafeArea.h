#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"

namespace pm {

// Keeps its node's rect (stretched over its parent) inside the screen's safe
// area (Input::safeArea): what it holds stays clear of a notch, rounded
// corners and the system's bars. Follows changes of the insets and of the
// screen's size each frame.
class SafeArea : public Component {
 public:
  void Awake() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
  Input::Insets applied_{-1, -1, -1, -1};
  float scale_ = 0;
};

}  // namespace pm
