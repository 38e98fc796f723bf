#pragma once
#include <memory>
#include <string>

#include "platform/engine/Handle.h"

namespace pm {

class Node;
class Scene;
class PrefabReader;
class Collider;

// A behaviour attached to a node. Callbacks run only while the node is active
// in the hierarchy and the component is enabled, in this order per frame:
// Start (once, before the first step), FixedUpdate (per fixed step), Update,
// LateUpdate. Awake/OnEnable run when the node becomes active (or at once when
// added to an active node); OnDisable/OnDestroy mirror them.
class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;

  Node* node() const { return node_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on a node active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool destroyPending() const { return destroyPending_; }

  std::weak_ptr<void> Lifetime() { return weak_from_this(); }
  template <class T = Component>
  Handle<T> handle() { return Handle<T>(std::static_pointer_cast<T>(shared_from_this())); }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  // Reads the fields a prefab gives this component (see PrefabReader).
  virtual void Deserialize(PrefabReader&) {}
  // Type name used by prefabs and dumps.
  virtual const char* TypeName() const { return "Component"; }

  // Incremented whenever the node leaves the active hierarchy or the component
  // is destroyed; scheduled routines compare it to know they were cancelled.
  uint32_t routineEpoch() const { return routineEpoch_; }

 private:
  friend class Node;
  friend class Scene;
  friend class Engine;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;
  bool destroyPending_ = false;
  bool destroyed_ = false;
  uint32_t routineEpoch_ = 0;
};

}  // namespace pm
