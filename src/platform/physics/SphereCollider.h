#pragma once
#include "platform/physics/Collider.h"

namespace pm {

// A sphere; its radius grows with the largest axis of the node's scale.
class SphereCollider : public Collider {
 public:
  ColliderField<float> radius{this, 0.5f};

  void Deserialize(PrefabReader& r) override;

 protected:
  void BuildShape(WorldShape& out) const override;
};

}  // namespace pm
