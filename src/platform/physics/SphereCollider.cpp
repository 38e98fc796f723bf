/*
 * Reads a sphere collider's radius from a prefab and builds its world shape as a sweep whose two
 * ends coincide at the centre.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"

namespace pm {

void SphereCollider::Deserialize(PrefabReader& r) {
  Collider::Deserialize(r);
  ReadNonNegative(r, "radius", radius, 0.0f);
}

void SphereCollider::BuildShape(WorldShape& out) const {
  Vector3 s = WorldScale();
  Vector3 c = WorldCenter();
  out.SetSwept(c, c, radius * std::max(s.x, std::max(s.y, s.z)));
}

}  // namespace pm
