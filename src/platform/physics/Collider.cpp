#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/physics/PhysicsWorld.h"

namespace pm {

Collider::Collider() : serial_(PhysicsWorld::NextSerial()) {}

const WorldShape& Collider::worldShape() const {
  RefreshShape();
  return shape_;
}

void Collider::RefreshOffWorld() const {
  // The bot reads the volumes of pads that are switched off, many a frame.
  const uint32_t version = node()->transformVersion();
  if (!shapeStale_ && version == offWorldVersion_) return;
  offWorldVersion_ = version;
  shapeStale_ = false;
  BuildShape(shape_);
}

void Collider::ShapeChanged() {
  shapeStale_ = true;
  if (!queued_ && registered()) world_->Changed(this);
}

// The same as ShapeChanged, spelled out: every move of a body comes here.
void Collider::TransformChanged() {
  shapeStale_ = true;
  if (!queued_ && registered()) world_->Changed(this);
}

bool Collider::NodeHearsStay() {
  const Node* n = node();
  if (stayLookAt_ != n->lastAttachment()) {
    stayLookAt_ = n->lastAttachment();
    const auto& list = n->components();
    hearsStay_ = std::any_of(list.begin(), list.end(), [](const auto& c) { return c->hearsTriggerStay(); });
  }
  return hearsStay_;
}

Vector3 Collider::WorldCenter() const {
  // The usual centre 0 is the node's position, which roots have without a matrix.
  if (center.get() == Vector3(0.0f)) return node()->position();
  return node()->TransformPoint(center);
}

Vector3 Collider::WorldScale() const {
  // By component: glm's abs compares and branches, and every move of a body comes here.
  Vector3 s = node()->lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

void Collider::OnEnable() {
  ++epoch_;
  PhysicsWorld::Get().Add(this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(this);
}

void Collider::OnDestroy() {
  if (world_) world_->Forget(this);
  world_ = nullptr;
}

void Collider::Deserialize(PrefabReader& r) {
  Vector3 c = center;
  if (r.Get("center", c)) center = c;
  bool trigger = isTrigger;
  if (r.Get("isTrigger", trigger)) isTrigger = trigger;
}

void Collider::ReadNonNegative(PrefabReader& r, const char* key, ColliderField<float>& field, float fallback) {
  float v = field;
  if (!r.Get(key, v)) return;
  if (v < 0) {
    r.Error(std::string(key) + " must not be negative");
    v = fallback;
  }
  field = v;
}

}  // namespace pm
