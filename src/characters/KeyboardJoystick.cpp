/*
 * Translates held direction keys into a synthetic press, drag and release on the input's pointer
 * queue, one sample per update at most.
 */
#include "characters/KeyboardJoystick.h"

#include "characters/JoystickTarget.h"
#include "characters/JoysticksPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

void KeyboardJoystick::BeforeUpdate() {
  pm::Input& in = pm::Engine::Get().input();
  // Opposite keys cancel out to zero, which counts as no direction.
  pm::Vector2 dir(static_cast<float>(in.GetKey(pm::Key::Right)) - static_cast<float>(in.GetKey(pm::Key::Left)),
                  static_cast<float>(in.GetKey(pm::Key::Up)) - static_cast<float>(in.GetKey(pm::Key::Down)));
  JoysticksPanel* joy = JoystickTarget::Get();
  pm::Vector2 centre, reach;
  bool want =
      glm::dot(dir, dir) > 0 && joy && joy->isActiveAndEnabled() && JoystickTarget::FingerReach(*joy, centre, reach);
  if (!active_) {
    if (!want || in.pointerHeld()) return;
    in.PushPointer(pm::PointerPhase::Down, centre);
    last_ = centre;
    active_ = true;
    return;
  }
  if (!want) {
    // Releases at the last sent point, since the panel may be gone and centre unset.
    in.PushPointer(pm::PointerPhase::Up, last_);
    active_ = false;
    return;
  }
  // A half-pixel wobble keeps drag events coming while the keys are held.
  wobble_ = !wobble_;
  // Normalizing keeps diagonals at full deflection, about 0.71 per axis.
  pm::Vector2 d = pm::Vec::Normalized(dir);
  last_ = centre + d * reach + d * (wobble_ ? 0.5f : 0.0f);
  in.PushPointer(pm::PointerPhase::Move, last_);
}
