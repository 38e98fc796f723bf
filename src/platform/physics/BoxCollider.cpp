#include "platform/physics/BoxCollider.h"

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"

namespace pm {

void BoxCollider::Deserialize(PrefabReader& r) {
  Collider::Deserialize(r);
  if (r.Get("size", size) && (size.x < 0 || size.y < 0 || size.z < 0)) {
    r.Error("size must not be negative");
    size = glm::abs(size);
  }
}

WorldShape BoxCollider::BuildShape() const {
  Vector3 half = glm::abs(size * node()->lossyScale()) * 0.5f;
  return WorldShape::Box(node()->TransformPoint(center), node()->rotation(), half);
}

}  // namespace pm
