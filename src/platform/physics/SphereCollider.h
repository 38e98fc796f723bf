#pragma once
#include "platform/physics/Collider.h"

namespace pm {

// A sphere; its radius grows with the largest axis of the node's scale.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  void Deserialize(PrefabReader& r) override;

 protected:
  Params CurrentParams() const override { return {center, Vector3(radius, 0, 0), 0}; }
  WorldShape BuildShape() const override;
};

}  // namespace pm
