#pragma once
#include "platform/physics/Collider.h"

namespace pm {

// An oriented box: `size` in the node's local units, scaled and rotated with it.
class BoxCollider : public Collider {
 public:
  Vector3 size{1.0f};

  void Deserialize(PrefabReader& r) override;

 protected:
  Params CurrentParams() const override { return {center, size, 0}; }
  WorldShape BuildShape() const override;
};

}  // namespace pm
