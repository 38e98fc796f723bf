#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/TransformListener.h"
#include "platform/physics/Shape.h"

namespace pm {

class Collider;
class PhysicsWorld;
class CharacterController;
class Rigidbody;

// A collider field that shapes its volume (size, radius, centre, trigger
// flag). It reads as its value; writing it has the physics world re-shape the
// collider before its next query or step, so colliders nobody touches cost
// nothing per step. Like a property: assign the whole value (`size = {..}`);
// `get()` reads parts (`center.get().y`).
template <class T>
class ColliderField {
 public:
  ColliderField(Collider* owner, const T& value) : owner_(owner), value_(value) {}
  ColliderField(const ColliderField&) = delete;
  ColliderField& operator=(const ColliderField& o) { return *this = o.value_; }
  ColliderField& operator=(const T& v);

  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  friend bool operator==(const ColliderField& a, const T& b) { return a.value_ == b; }

 private:
  Collider* owner_;
  T value_;
};

// A volume of a node for the physics world. Solid colliders block character
// controllers, rays and navigation; trigger colliders (isTrigger) report
// enter, stay and exit of moving bodies to the components of both nodes. The
// tag and name the game reads are the node's. A collider takes part while it
// is enabled and its node is active; it registers itself with the world then.
class Collider : public Component, private TransformListener {
 public:
  Collider();

  ColliderField<Vector3> center{this, Vector3(0.0f)};  // local to the node
  ColliderField<bool> isTrigger{this, false};

  // The world-space volume, rebuilt when the node moved or a field changed
  // (a cache: reading it changes nothing else).
  const WorldShape& worldShape() const;
  const Aabb& bounds() const { return worldShape().bounds; }
  // Creation order: the stable order in which trigger notifications go out.
  uint64_t serial() const { return serial_; }
  // True while registered with the physics world.
  bool registered() const { return world_ != nullptr && slot_ >= 0; }
  // Bumped on every enable, so a volume switched off and on reads as new.
  uint32_t enableEpoch() const { return epoch_; }

  virtual CharacterController* AsController() { return nullptr; }
  // Some component of the node overrides OnTriggerStay. Looked for again only
  // after a component is added there (one going away leaves a harmless yes).
  bool NodeHearsStay();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Deserialize(PrefabReader& r) override;

 protected:
  virtual void BuildShape(WorldShape& out) const = 0;
  // `center` in world space.
  Vector3 WorldCenter() const;
  // The node's world scale, each axis made positive.
  Vector3 WorldScale() const;
  // Reads `key` when the prefab gives it; a negative value is reported and
  // replaced by `fallback`.
  static void ReadNonNegative(PrefabReader& r, const char* key, ColliderField<float>& field, float fallback);

 private:
  friend class PhysicsWorld;
  template <class T>
  friend class ColliderField;
  // The volume no longer matches the node or the fields: rebuilt when next
  // read, and the world hears of it while registered.
  void ShapeChanged();
  void TransformChanged() override;
  void RefreshShape() const {
    if (registered())
      RefreshRegistered();
    else
      RefreshOffWorld();
  }
  // The world is told of every move of a registered collider.
  void RefreshRegistered() const {
    if (!shapeStale_) return;
    shapeStale_ = false;
    BuildShape(shape_);
  }
  // Off the world no move is reported: the node's transform version tells.
  void RefreshOffWorld() const;

  uint64_t serial_;
  uint32_t epoch_ = 0;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
  bool slotIsTrigger_ = false;
  mutable bool shapeStale_ = true;
  mutable uint32_t offWorldVersion_ = 0;  // the node's transform version when last built off the world
  bool queued_ = false;                   // in the world's list of changed colliders
  // The world's sync count when this shape last reached its grid: pairs
  // tested later with an unchanged partner need no new test.
  uint64_t syncedAt_ = 0;
  uint64_t stayLookAt_ = 0;  // the node's lastAttachment() when NodeHearsStay looked
  bool hearsStay_ = false;
  // The node's rigid body when it was last looked for, and the node's
  // lastAttachment() then: with no component added since, none has appeared.
  bool hadRigidbody_ = false;
  uint64_t rigidbodyAt_ = 0;
  Handle<Rigidbody> rigidbody_;
  mutable WorldShape shape_;
};

template <class T>
ColliderField<T>& ColliderField<T>::operator=(const T& v) {
  value_ = v;
  owner_->ShapeChanged();
  return *this;
}

}  // namespace pm
