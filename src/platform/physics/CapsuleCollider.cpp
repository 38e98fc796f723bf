/*
 * Reads a capsule's dimensions and axis from prefab data and builds its world shape as a segment
 * swept by a radius.
 */
#include "platform/physics/CapsuleCollider.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"

namespace pm {

void CapsuleCollider::Deserialize(PrefabReader& r) {
  Collider::Deserialize(r);
  ReadNonNegative(r, "radius", radius, 0.0f);
  ReadNonNegative(r, "height", height, 0.0f);
  int d = direction;
  if (r.Has("direction") && r.fields()["direction"].is_string()) {
    r.GetEnumIndex("direction", d, {"X", "Y", "Z"});
  } else if (r.Get("direction", d) && (d < 0 || d > 2)) {
    r.Error("direction must be 0 (X), 1 (Y) or 2 (Z)");
    d = 1;
  }
  direction = d;
}

void CapsuleCollider::BuildShape(WorldShape& out) const {
  Vector3 s = WorldScale();
  int d = std::clamp(direction.get(), 0, 2);
  float along = s[d];
  // A capsule has one radius, so the larger of the two cross-axis scales applies.
  float across = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
  float r = radius * across;
  // Height includes the caps: height 2 and radius 0.5 at scale 1 leave 0.5 each way. Too small a
  // height gives 0, a sphere.
  float halfSegment = std::max(height * along * 0.5f - r, 0.0f);
  Vector3 axis(0.0f);
  axis[d] = 1.0f;
  axis = node()->rotation() * axis;
  Vector3 c = WorldCenter();
  out.SetSwept(c - axis * halfSegment, c + axis * halfSegment, r);
}

}  // namespace pm
