#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/System.h"

// WASD / arrow keys steer through the movement joystick as a finger would:
// a press at its resting centre, drags out towards the keys' direction, a
// release when the keys are let go. A real finger on the screen wins.
class KeyboardJoystick : public pm::System {
 public:
  // Before the UI event system reads this frame's pointer samples.
  int Order() const override { return -200; }
  void BeforeUpdate() override;
  bool active() const { return active_; }

 private:
  bool active_ = false;
  bool wobble_ = false;
  pm::Vector2 last_{0, 0};
};
