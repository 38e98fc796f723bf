#pragma once
#include "platform/physics/Collider.h"

namespace pm {

// A capsule along one local axis (`direction`: 0 = X, 1 = Y, 2 = Z); `height`
// includes both end caps.
class CapsuleCollider : public Collider {
 public:
  ColliderField<float> radius{this, 0.5f};
  ColliderField<float> height{this, 2.0f};
  ColliderField<int> direction{this, 1};

  void Deserialize(PrefabReader& r) override;

 protected:
  void BuildShape(WorldShape& out) const override;
};

}  // namespace pm
