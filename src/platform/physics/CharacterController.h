#pragma once
#include <cstdint>

#include "platform/physics/Collider.h"

namespace pm {

// What a Move touched.
enum CollisionFlags : uint8_t {
  CollisionNone = 0,
  CollisionSides = 1,
  CollisionAbove = 2,
  CollisionBelow = 4,
};

// An upright capsule moved by the game: Move slides it along solid colliders
// and keeps it on the floor (the world's ground plane, or any solid collider it
// stands on). Moving bodies like this one are what trigger volumes report.
class CharacterController : public Collider {
 public:
  ColliderField<float> radius{this, 0.5f};
  ColliderField<float> height{this, 2.0f};
  // Contacts closer than this count as touching (for isGrounded and the flags)
  // without pushing the controller.
  float skinWidth = 0.08f;

  // Moves by `motion` (world units), stopping at solids and sliding along them.
  CollisionFlags Move(const Vector3& motion);
  // Standing on something after the last Move.
  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }
  // Displacement of the last Move per second of the step it ran in.
  const Vector3& velocity() const { return velocity_; }

  CharacterController* AsController() override { return this; }
  void Deserialize(PrefabReader& r) override;

 protected:
  void BuildShape(WorldShape& out) const override;

 private:
  bool grounded_ = false;
  CollisionFlags flags_ = CollisionNone;
  Vector3 velocity_{0.0f};
};

}  // namespace pm
