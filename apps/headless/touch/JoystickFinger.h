#pragma once
#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

class JoysticksPanel;

namespace pm {
class Engine;
}

namespace panmire {

// A finger on the movement joystick, the one way tools steer the avatar (the
// `walk` command and the autoplay bot): pressed at the joystick's resting
// centre, then pushed every frame from there towards where the avatar should
// head, as a person's thumb would.
class JoystickFinger {
 public:
  static constexpr float kSlowWithin = 1.5f;  // units from the stop where the push eases off
  static constexpr float kMinAmount = 0.25f;
  static constexpr int kFullPushMoves = 3;       // moves at full deflection, so a drag starts at once
  static constexpr float kResteerPixels = 3.0f;  // a smaller change of aim is not worth a move

  // Finds the joystick a finger can press now (active, started, not covered);
  // an error text when there is none.
  std::string Reach(pm::Engine& engine);
  // The finger rests on a joystick that is gone (the scene changed): it is up.
  bool Stale() const;
  bool down() const { return down_; }
  // Where the finger rests and how far (screen pixels, per axis) a full
  // deflection reaches, as found by Reach.
  pm::Vector2 centre() const { return centre_; }
  pm::Vector2 reach() const { return reach_; }

  void Press();
  // Pushes the finger so the avatar standing at `at` heads for the floor
  // point `to` (x, z); `stopIn` is how far the avatar still has to go before
  // it stops, for easing off near the end.
  void Steer(const pm::Vector3& at, pm::Vector2 to, float stopIn);
  void Lift();

 private:
  void Push(pm::PointerPhase phase, pm::Vector2 p);
  pm::Input* input_ = nullptr;
  const JoysticksPanel* panel_ = nullptr;
  pm::Vector2 centre_{0, 0}, reach_{0, 0}, last_{0, 0}, aimed_{0, 0};
  bool echo_ = false;
  int moves_ = 0;
  bool down_ = false;
};

// Screen direction of a joystick angle (degrees clockwise from up).
pm::Vector2 JoystickAngleDir(float deg);

// How long steering to a floor point tries before it fails (`walk`, the
// bot): enough for the slowest avatar to go the distance with room to go
// around a corner.
inline constexpr float kWalkBaseTimeout = 8.0f;
inline constexpr float kWalkTimeoutPerUnit = 0.6f;
float WalkTimeout(float distance);

}  // namespace panmire
