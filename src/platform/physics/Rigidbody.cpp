/*
 * Hooks a body into the physics world as it is enabled, disabled and destroyed, and gathers its
 * node's registered, non-trigger colliders into a cached list.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace pm {

Rigidbody::Rigidbody() : serial_(PhysicsWorld::NextSerial()) {}

const std::vector<Collider*>& Rigidbody::RebuildShapes() {
  shapesDirty_ = false;
  shapes_.clear();
  for (const auto& c : node()->components())
    if (auto* col = dynamic_cast<Collider*>(c.get()))
      if (!col->isTrigger && col->registered()) shapes_.push_back(col);
  return shapes_;
}

void Rigidbody::OnEnable() {
  // The new epoch stops trigger pairs found before a disable and re-enable from matching later
  // ones, so they read as an exit and a fresh enter.
  ++epoch_;
  shapesDirty_ = true;
  PhysicsWorld::Get().AddBody(this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(this);
}

void Rigidbody::OnDestroy() {
  if (world_) world_->ForgetBody(this);
  world_ = nullptr;
}

void Rigidbody::Deserialize(PrefabReader& r) {
  r.Get("isKinematic", isKinematic);
  r.Get("useGravity", useGravity);
  r.Get("velocity", velocity);
}

}  // namespace pm
