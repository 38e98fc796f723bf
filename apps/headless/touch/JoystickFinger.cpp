#include "headless/touch/JoystickFinger.h"

#include <algorithm>
#include <cmath>

#include "characters/JoystickTarget.h"
#include "characters/JoysticksPanel.h"
#include "characters/Player.h"
#include "headless/touch/Reachable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

namespace panmire {

pm::Vector2 JoystickAngleDir(float deg) {
  float rad = deg * pm::Mathf::Deg2Rad;
  return {std::sin(rad), std::cos(rad)};
}

float WalkTimeout(float distance) { return kWalkBaseTimeout + distance * kWalkTimeoutPerUnit; }

std::string JoystickFinger::Reach(pm::Engine& engine) {
  JoysticksPanel* joy = JoystickTarget::Get();
  if (!joy) return "no movement joystick in this scene";
  std::string name = "the movement joystick \"" + joy->node()->Path() + "\"";
  if (!joy->isActiveAndEnabled()) return name + " is not active";
  if (!JoystickTarget::FingerReach(*joy, centre_, reach_)) return name + " has not started";
  if (auto err = CheckReachable(engine, centre_, joy->relay()->node(), name); !err.empty()) return err;
  input_ = &engine.input();
  panel_ = joy;
  return "";
}

bool JoystickFinger::Stale() const { return !panel_ || JoystickTarget::Get() != panel_; }

void JoystickFinger::Push(pm::PointerPhase phase, pm::Vector2 p) {
  input_->PushPointer(phase, p);
  last_ = p;
}

void JoystickFinger::Press() {
  if (down_ || !input_) return;
  Push(pm::PointerPhase::Down, centre_);
  down_ = true;
  moves_ = 0;
}

void JoystickFinger::Steer(const pm::Vector3& at, pm::Vector2 to, float stopIn) {
  if (!down_) return;
  ++moves_;
  // Joystick up walks along the camera's view.
  float yaw = std::atan2(to.x - at.x, to.y - at.z) * pm::Mathf::Rad2Deg;
  float amount = moves_ <= kFullPushMoves ? 1.0f : std::clamp(stopIn / kSlowWithin, kMinAmount, 1.0f);
  pm::Vector2 aim = centre_ + JoystickAngleDir(yaw - Player::kViewYaw) * reach_ * amount;
  // A thumb that holds its place sends nothing: the avatar keeps the last
  // direction. The joystick reads a direction one drag event late, so a
  // change is followed by one more event (a half-pixel wobble) to take effect.
  if (moves_ > kFullPushMoves && glm::length(aim - aimed_) < kResteerPixels) {
    if (!echo_) return;
    echo_ = false;
    Push(pm::PointerPhase::Move, aimed_ + pm::Vector2(0.5f));
    return;
  }
  aimed_ = aim;
  echo_ = true;
  Push(pm::PointerPhase::Move, aim);
}

void JoystickFinger::Lift() {
  if (!down_) return;
  down_ = false;
  // A joystick that went with its scene hears nothing more.
  if (!Stale()) Push(pm::PointerPhase::Up, last_);
}

}  // namespace panmire
