#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/TransformListener.h"

namespace pm {

class Scene;

// A scene object: a transform in a hierarchy plus components.
class Node : public std::enable_shared_from_this<Node> {
 public:
  explicit Node(std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  // --- hierarchy
  Node* parent() const { return parent_; }
  const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Node* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // Creates a child node (in this node's scene).
  Node* CreateChild(std::string childName);
  // Moves this node under `newParent` (null: becomes a root of its scene).
  void SetParent(Node* newParent, bool worldPositionStays = true);
  // Path lookup: "A/B/C" below this node; ".." steps up.
  Node* Find(std::string_view path) const;
  // Path of this node from its root ("Root/A/B").
  std::string Path() const;
  Node* Root();
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  Scene* scene() const { return scene_; }

  // --- activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return !(halt_ & kInactive); }
  void SetActive(bool on);
  bool destroyPending() const { return halt_ & kDestroyPending; }
  bool suspended() const { return suspended_; }
  // Ends construction of a suspended root: runs Awake/OnEnable for the tree.
  void Resume();

  // --- transform (local values, world values derived)
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  // Setting what a node already has changes nothing: animations and layout
  // write every frame, and a moved node marks its whole subtree.
  void SetLocalPosition(const Vector3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkTransformDirty();
  }
  void SetLocalRotation(const Quaternion& q) {
    Quaternion n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    MarkTransformDirty();
  }
  void SetLocalScale(const Vector3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkTransformDirty();
  }
  void SetLocalEuler(const Vector3& e) { SetLocalRotation(Quat::Euler(e)); }
  Vector3 localEulerAngles() const { return Quat::ToEuler(localRotation_); }
  // Kept, like the world matrix, until something above or here moves: many
  // read where the avatar or a target is in one frame.
  Vector3 position() const {
    if (!parent_) return localPosition_;
    if ((transform_ & (kWorldStale | kPositionFresh)) == kWorldStale) MakePosition();
    return Vector3(world_[3]);
  }
  // Kept, like the world matrix, until something above or here moves.
  Quaternion rotation() const {
    if (transform_ & kRotationStale) MakeRotation();
    return worldRotation_;
  }
  Vector3 lossyScale() const { return parent_ ? ChildLossyScale() : localScale_; }
  Vector3 eulerAngles() const { return Quat::ToEuler(rotation()); }
  void SetPosition(const Vector3& p) {
    if (!parent_)
      SetLocalPosition(p);
    else
      SetLocalPosition(parent_->InverseTransformPoint(p));
  }
  void SetRotation(const Quaternion& q) {
    if (!parent_)
      SetLocalRotation(q);
    else
      SetLocalRotation(parent_->inverseRotation() * q);
  }
  void SetEuler(const Vector3& e) { SetRotation(Quat::Euler(e)); }
  Vector3 forward() const { return rotation() * Vec::forward; }
  Vector3 right() const { return rotation() * Vec::right; }
  Vector3 up() const { return rotation() * Vec::up; }
  void LookAt(const Vector3& worldPoint);
  const Matrix4& localToWorld() const {
    if (transform_ & kWorldStale) MakeWorld();
    return world_;
  }
  // Kept until the world matrix changes: agents and tweens place children
  // under parents that rarely move.
  const Matrix4& worldToLocal() const {
    localToWorld();
    if (transform_ & kInverseStale) MakeInverse();
    return inverse_;
  }
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  // Bumped on every change of this node's world transform (renderer caches).
  uint32_t transformVersion() const {
    NoteSeen();
    return version_;
  }
  // Tells `l` of every later change of this node's world transform until
  // removed; the listener must be removed before it dies.
  void AddTransformListener(TransformListener* l);
  void RemoveTransformListener(TransformListener* l);

  // --- components
  // Null (refused) on a destroyed node.
  template <class T, class... A>
  T* AddComponent(A&&... a) {
    auto c = std::make_shared<T>(std::forward<A>(a)...);
    T* raw = c.get();
    return AddComponentShared(std::move(c)) ? raw : nullptr;
  }
  // Takes a component made elsewhere; its static type T decides which
  // per-frame passes it joins (Component: all of them). False when refused
  // (a destroyed node, a component already on a node).
  template <class T>
  bool AddComponentShared(std::shared_ptr<T> c) {
    c->steps_ = Component::StepsOf<T>();
    return Attach(std::move(c));
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy())
      if (auto* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy())
      for (const auto& c : components_)
        if (!c->destroyed())
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  // Which component came last: unique across nodes and never reused, 0
  // before the first. A search that found nothing holds while it stays.
  uint64_t lastAttachment() const { return lastAttachment_; }

  std::weak_ptr<void> Lifetime() { return weak_from_this(); }
  std::weak_ptr<const void> Lifetime() const { return weak_from_this(); }
  Handle<Node> handle() { return Handle<Node>(shared_from_this()); }

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;
  friend class TweenManager;
  // Why the node's components do not step (none: they may).
  enum Halt : uint8_t { kInactive = 1, kDestroyPending = 2 };
  // Also tells the components (their kNodeHalted).
  void SetHalt(uint8_t reason, bool on);
  // Takes `n` out of `list` (null when it is not there).
  static std::shared_ptr<Node> TakeFrom(std::vector<std::shared_ptr<Node>>& list, const Node* n);
  bool Attach(std::shared_ptr<Component> c);
  void MarkTransformDirty() {
    // A dirty node's subtree is dirty already: unless a version below was
    // read or a listener below heard since, marking it again tells no one.
    const uint8_t was = transform_;
    transform_ =
        static_cast<uint8_t>((was | kWorldStale | kRotationStale | kInverseRotationStale) & ~(kSeen | kPositionFresh));
    ++version_;
    if ((was & kMayHaveDependents) && (was & kRepeatMask) != kRepeat) MarkDependentsDirty();
  }
  // Tells the transform listeners and marks the children.
  void MarkDependentsDirty();
  // Something holds this node's world state: its next move must reach it.
  void NoteSeen() const {
    for (const Node* n = this; n && !(n->transform_ & kSeen); n = n->parent_) n->transform_ |= kSeen;
  }
  // The stale parts made again (the callers test the bits).
  void MakeWorld() const;
  void MakeInverse() const;
  void MakeRotation() const;
  // The inverse of rotation(), kept as it is: children are turned in world
  // space through it, and most parents stand still.
  const Quaternion& inverseRotation() const {
    if (transform_ & kInverseRotationStale) MakeInverseRotation();
    return inverseRotation_;
  }
  void MakeInverseRotation() const;
  // The position column of a stale world matrix, made alone (position()).
  void MakePosition() const;
  // lossyScale() of a node with a parent.
  Vector3 ChildLossyScale() const;
  void MarkDestroyPending();
  void RefreshActive(bool parentActive);
  void BecameActive();
  void BecameInactive();
  void SetScene(Scene* s);

  Scene* scene_ = nullptr;
  Node* parent_ = nullptr;
  std::vector<std::shared_ptr<Node>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  uint64_t lastAttachment_ = 0;
  uint8_t halt_ = kInactive;
  bool activeSelf_ = true;
  bool suspended_ = false;  // under construction: callbacks wait for Resume
  bool dontDestroyOnLoad_ = false;
  bool tornDown_ = false;       // destroyed: its components are finished
  bool detaching_ = false;      // torn-down top: leaves its parent's (or scene's) list at the next sweep
  bool sweepChildren_ = false;  // some children are detaching
  uint32_t tweens_ = 0;         // live tweens targeting this node

  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1.0f};
  mutable Matrix4 world_{1.0f};
  mutable Matrix4 inverse_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Quaternion inverseRotation_{1, 0, 0, 0};
  mutable uint32_t version_ = 1;
  // The transform's state in one byte, so a move tests and sets it at once.
  enum TransformBits : uint8_t {
    kWorldStale = 1,     // world_ is out of date
    kRotationStale = 2,  // like kWorldStale, for worldRotation_
    kInverseStale = 4,   // world_ changed since inverse_ was made
    // Its version, or one below it, was read, or a listener on it or below it
    // heard, since its last change. Whenever set, set on its ancestors too.
    kSeen = 8,
    // Set wherever a child or a transform listener is added, cleared by a
    // change that finds neither: most nodes skip the call on every move.
    kMayHaveDependents = 16,
    kInverseRotationStale = 32,  // like kRotationStale, for inverseRotation_
    // The position column of world_ is up to date while the rest is stale.
    kPositionFresh = 64,
  };
  // A move that tells no one: both stale and nothing below has looked since.
  static constexpr uint8_t kRepeatMask = kWorldStale | kRotationStale | kSeen;
  static constexpr uint8_t kRepeat = kWorldStale | kRotationStale;
  mutable uint8_t transform_ = kWorldStale | kRotationStale | kInverseStale | kInverseRotationStale;
  TransformListener* transformListeners_ = nullptr;  // linked through the listeners
};

}  // namespace pm
