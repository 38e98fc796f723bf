/*
 * Reads a box's size from prefab data and builds its oriented world shape.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"

namespace pm {

void BoxCollider::Deserialize(PrefabReader& r) {
  Collider::Deserialize(r);
  Vector3 s = size;
  if (!r.Get("size", s)) return;
  if (s.x < 0 || s.y < 0 || s.z < 0) {
    r.Error("size must not be negative");
    s = glm::abs(s);
  }
  size = s;
}

void BoxCollider::BuildShape(WorldShape& out) const {
  // Code can assign a negative size directly, hence abs here too. Size 2 at scale 3 gives a half
  // extent of 3.
  Vector3 half = glm::abs(size.get()) * WorldScale() * 0.5f;
  out.SetBox(WorldCenter(), node()->rotation(), half);
}

}  // namespace pm
