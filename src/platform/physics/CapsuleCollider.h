#pragma once
#include "platform/physics/Collider.h"

namespace pm {

// A capsule along one local axis (`direction`: 0 = X, 1 = Y, 2 = Z); `height`
// includes both end caps.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  void Deserialize(PrefabReader& r) override;

 protected:
  Params CurrentParams() const override { return {center, Vector3(radius, height, 0), direction}; }
  WorldShape BuildShape() const override;
};

}  // namespace pm
