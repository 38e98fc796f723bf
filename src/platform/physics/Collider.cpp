#include "platform/physics/Collider.h"

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/physics/PhysicsWorld.h"

namespace pm {

Collider::Collider() : serial_(PhysicsWorld::NextSerial()) {}

const WorldShape& Collider::worldShape() {
  RefreshShape();
  return shape_;
}

bool Collider::RefreshShape() {
  uint32_t version = node()->transformVersion();
  Params p = CurrentParams();
  if (version == shapeVersion_ && p == params_) return false;
  shapeVersion_ = version;
  params_ = p;
  shape_ = BuildShape();
  return true;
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
  r.Get("center", center);
  r.Get("isTrigger", isTrigger);
}

}  // namespace pm
