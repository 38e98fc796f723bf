#pragma once
#include "platform/physics/Collider.h"

namespace pm {

// An oriented box: `size` in the node's local units, scaled and rotated with it.
class BoxCollider : public Collider {
 public:
  ColliderField<Vector3> size{this, Vector3(1.0f)};

  void Deserialize(PrefabReader& r) override;

 protected:
  void BuildShape(WorldShape& out) const override;
};

}  // namespace pm
