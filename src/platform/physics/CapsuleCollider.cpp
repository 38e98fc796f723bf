#include "platform/physics/CapsuleCollider.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"

namespace pm {

void CapsuleCollider::Deserialize(PrefabReader& r) {
  Collider::Deserialize(r);
  if (r.Get("radius", radius) && radius < 0) {
    r.Error("radius must not be negative");
    radius = 0;
  }
  if (r.Get("height", height) && height < 0) {
    r.Error("height must not be negative");
    height = 0;
  }
  if (r.Has("direction") && r.fields()["direction"].is_string()) {
    r.GetEnumIndex("direction", direction, {"X", "Y", "Z"});
  } else if (r.Get("direction", direction) && (direction < 0 || direction > 2)) {
    r.Error("direction must be 0 (X), 1 (Y) or 2 (Z)");
    direction = 1;
  }
}

WorldShape CapsuleCollider::BuildShape() const {
  Vector3 s = glm::abs(node()->lossyScale());
  int d = std::clamp(direction, 0, 2);
  float along = s[d];
  float across = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
  float r = radius * across;
  float halfSegment = std::max(height * along * 0.5f - r, 0.0f);
  Vector3 axis(0.0f);
  axis[d] = 1.0f;
  axis = node()->rotation() * axis;
  Vector3 c = node()->TransformPoint(center);
  return WorldShape::Swept(c - axis * halfSegment, c + axis * halfSegment, r);
}

}  // namespace pm
