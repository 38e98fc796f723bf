/*
 * Moves an upright capsule through the physics world and keeps the contact flags, grounded state
 * and velocity that result.
 */
#include "platform/physics/CharacterController.h"

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace pm {

CollisionFlags CharacterController::Move(const Vector3& motion) {
  // A switched-off controller does not move its node, as engines do.
  if (!isActiveAndEnabled() || !registered()) return CollisionNone;
  Vector3 before = node()->position();
  flags_ = PhysicsWorld::Get().MoveController(*this, motion);
  grounded_ = (flags_ & CollisionBelow) != 0;
  float dt = Time::deltaTime();
  // Measured from the distance really covered, so motion stopped by a wall does not count: 0.5
  // units in 0.02 s gives 25. A zero time step gives zero velocity instead of a division by zero.
  velocity_ = dt > 0.0f ? (node()->position() - before) / dt : Vector3(0.0f);
  return flags_;
}

void CharacterController::Deserialize(PrefabReader& r) {
  Collider::Deserialize(r);
  // Checked after the base class has read the flag, which it accepts for any collider.
  if (isTrigger) {
    r.Error("isTrigger: a CharacterController is always solid");
    isTrigger = false;
  }
  float rad = radius;
  if (r.Get("radius", rad) && rad <= 0) {
    r.Error("radius must be above 0");
    rad = 0.5f;
  }
  radius = rad;
  ReadNonNegative(r, "height", height, 2.0f);
  if (r.Get("skinWidth", skinWidth) && skinWidth < 0) {
    r.Error("skinWidth must not be negative");
    skinWidth = 0.08f;
  }
}

void CharacterController::BuildShape(WorldShape& out) const {
  // Always upright: the capsule turns with nobody.
  Vector3 s = WorldScale();
  float r = radius * std::max(s.x, s.z);
  float halfSegment = std::max(height * s.y * 0.5f - r, 0.0f);
  // The centre offset is scaled but not rotated, so turning the node never swings an off-centre
  // capsule into a wall.
  Vector3 c = node()->position() + center.get() * s;
  out.SetUpright(c, halfSegment, r);
}

}  // namespace pm
