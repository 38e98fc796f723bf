#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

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
  bool enabled() const { return !(halt_ & kDisabled); }
  void SetEnabled(bool on);
  // Enabled and on a node active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool destroyPending() const { return halt_ & kDestroyPending; }

  std::weak_ptr<void> Lifetime() { return weak_from_this(); }
  std::weak_ptr<const void> Lifetime() const { return weak_from_this(); }
  template <class T = Component>
  Handle<T> handle() {
    return Handle<T>(std::static_pointer_cast<T>(shared_from_this()));
  }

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
  // True for a component whose only effect is the picture (a renderer,
  // particles): where nothing is drawn, moving its node changes nothing.
  virtual bool onlyDraws() const { return false; }
  // Reads the fields a prefab gives this component (see PrefabReader).
  virtual void Deserialize(PrefabReader&) {}
  // The name this type was registered under (ComponentRegistry), which
  // prefabs use; "Component" for a type that was never registered.
  const char* TypeName() const;

  // Incremented whenever the node leaves the active hierarchy or the component
  // is destroyed; scheduled routines compare it to know they were cancelled.
  uint32_t routineEpoch() const { return routineEpoch_; }

  // The per-frame callbacks a type overrides, found once per type when it is
  // added (Node::AddComponent): the engine steps a component only in the
  // passes it takes part in. OnTriggerStay, sent every step for every body in
  // a volume, likewise goes only to the types that override it.
  enum StepCallback : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllSteps = 7, kTriggerStay = 8 };
  template <class T>
  static constexpr uint8_t StepsOf();
  bool hearsTriggerStay() const { return steps_ & kTriggerStay; }

 private:
  friend class Node;
  friend class Scene;
  friend class Engine;
  // Reasons the component does not step; none left: it steps. kNodeHalted
  // mirrors its node (inactive or being destroyed), so a step tests one byte.
  enum Halt : uint8_t { kNotStarted = 1, kDisabled = 2, kDestroyPending = 4, kDestroyed = 8, kNodeHalted = 16 };
  bool started() const { return !(halt_ & kNotStarted); }
  bool destroyed() const { return halt_ & kDestroyed; }
  void SetHalt(uint8_t reason, bool on) { halt_ = static_cast<uint8_t>(on ? halt_ | reason : halt_ & ~reason); }

  Node* node_ = nullptr;
  uint8_t halt_ = kNotStarted | kNodeHalted;
  uint8_t steps_ = kAllSteps;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
  uint32_t routineEpoch_ = 0;
};

namespace detail {
// True when T inherits Component's own (empty) callback. A callback T declares
// or cannot expose (private, overloaded) counts as overridden.
#define PM_INHERITS_STEP(Name)                                                                          \
  template <class T, class = void>                                                                      \
  struct Inherits##Name : std::false_type {};                                                           \
  template <class T>                                                                                    \
  struct Inherits##Name<T, std::enable_if_t<std::is_same_v<decltype(&T::Name), void (Component::*)()>>> \
      : std::true_type {};
PM_INHERITS_STEP(FixedUpdate)
PM_INHERITS_STEP(Update)
PM_INHERITS_STEP(LateUpdate)
#undef PM_INHERITS_STEP
template <class T, class = void>
struct InheritsTriggerStay : std::false_type {};
template <class T>
struct InheritsTriggerStay<
    T, std::enable_if_t<std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider*)>>> : std::true_type {
};
}  // namespace detail

template <class T>
constexpr uint8_t Component::StepsOf() {
  if constexpr (std::is_same_v<T, Component>) {
    return kAllSteps | kTriggerStay;  // the real type is not known
  } else {
    return static_cast<uint8_t>((detail::InheritsFixedUpdate<T>::value ? 0 : kFixedUpdate) |
                                (detail::InheritsUpdate<T>::value ? 0 : kUpdate) |
                                (detail::InheritsLateUpdate<T>::value ? 0 : kLateUpdate) |
                                (detail::InheritsTriggerStay<T>::value ? 0 : kTriggerStay));
  }
}

}  // namespace pm
