/*
 * Moves scene nodes about their hierarchy, turns activity changes into Awake, OnEnable and
 * OnDisable calls, and makes world transforms on demand. Ownership runs downwards: a parent's
 * children_ or the scene's root list holds the shared_ptr, while parent_ and scene_ are plain
 * pointers. A local transform change only sets stale bits down the subtree; the Make functions
 * compute a value when it is next read, from ancestors brought up to date first. RefreshActive
 * works out activity and goes further down only where a node's own state changed.
 */
#include "platform/engine/Node.h"

#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace pm {

Node::Node(std::string n) : name(std::move(n)) {}
Node::~Node() = default;

Node* Node::CreateChild(std::string childName) { return scene_->CreateNode(std::move(childName), this); }

// From the back: a prefab root moves under its parent just after it is made.
std::shared_ptr<Node> Node::TakeFrom(std::vector<std::shared_ptr<Node>>& list, const Node* n) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->get() == n) {
      auto keep = std::move(*it);
      // A reverse iterator's base() is one past its element, so next(it).base() points at the
      // element itself: for the last of three, it.base() is end() and next(it).base() is index 2.
      list.erase(std::next(it).base());
      return keep;
    }
  return nullptr;
}

void Node::SetScene(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetScene(s);
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  bool cycle = false;
  for (Node* p = newParent; p && !cycle; p = p->parent_) cycle = p == this;
  if (!PM_CHECK(!cycle, "Node::SetParent: \"", name, "\" under \"", newParent->name,
                "\" would make a cycle: detach the node first"))
    return;
  if (!PM_CHECK(!newParent || newParent->scene_->engine() == scene_->engine(), "Node::SetParent: \"", name, "\" and \"",
                newParent->name, "\" belong to different engines: make the node in the parent's engine"))
    return;
  if (!PM_CHECK(!tornDown_ && !(newParent && newParent->tornDown_), "Node::SetParent: \"", name,
                "\" or its new parent is already destroyed: keep a Handle and test it first"))
    return;
  // World values are read while the old parent is still linked; after the move they would be
  // computed from the new one.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  std::shared_ptr<Node> self = parent_ ? TakeFrom(parent_->children_, this) : scene_->RemoveRoot(this);
  parent_ = newParent;
  if (newParent) {
    if (newParent->scene_ != scene_) SetScene(newParent->scene_);
    newParent->children_.push_back(std::move(self));
    newParent->transform_ |= kMayHaveDependents;
  } else {
    scene_->AddRoot(std::move(self));
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    if (newParent) {
      Vector3 ps = newParent->lossyScale();
      // An axis where the parent's scale is near zero cannot be divided and keeps the world value.
      // Otherwise world 6 under parent 2 gives local 3.
      auto safe = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
      SetLocalScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
    } else {
      SetLocalScale(ws);
    }
  }
  // The setters return early when a local value is unchanged, and do not run at all without
  // worldPositionStays, yet the new parent alone can change the world transform.
  MarkTransformDirty();
  RefreshActive(newParent ? newParent->activeInHierarchy() : true);
}

// The first live child with a matching name wins, with no backtracking to a later sibling of the
// same name. Empty parts and "." are skipped, so "A//B" equals "A/B" and an empty path gives this
// node; ".." above a root gives null.
Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      cur = cur->parent_;
      continue;
    }
    const Node* next = nullptr;
    for (const auto& c : cur->children_)
      if (c->name == part && !c->destroyPending()) {
        next = c.get();
        break;
      }
    cur = next;
  }
  return const_cast<Node*>(cur);
}

std::string Node::Path() const {
  std::string p = name;
  for (const Node* n = parent_; n; n = n->parent_) p = n->name + "/" + p;
  return p;
}

Node* Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

int Node::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Node::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int cur = SiblingIndex();
  if (!PM_CHECK(cur >= 0, "Node::SetSiblingIndex: \"", name,
                "\" is already destroyed: keep a Handle and test it first"))
    return;
  auto self = std::move(list[cur]);
  list.erase(list.begin() + cur);
  // Clamped against the list without this node, so the index is the final place: moving A of A, B,
  // C to 2 leaves B, C, and inserting at 2 gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, std::move(self));
}

void Node::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  RefreshActive(parent_ ? parent_->activeInHierarchy() : true);
}

void Node::Resume() {
  if (!suspended_) return;
  suspended_ = false;
  RefreshActive(parent_ ? parent_->activeInHierarchy() : true);
}

// Callbacks run only when the combined state flips. An unchanged node ends the walk, since its
// children's view of their parent has not changed either.
void Node::RefreshActive(bool parentActive) {
  bool now = activeSelf_ && !suspended_ && !destroyPending() && parentActive;
  if (now == activeInHierarchy()) return;
  if (now)
    BecameActive();
  else
    BecameInactive();
}

// The halt bit goes first, so callbacks already see the node as active. Components are handled
// before children, and a disabled component gets Awake but no OnEnable.
void Node::BecameActive() {
  SetHalt(kInactive, false);
  // Index loops: callbacks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->halt_ & (Component::kDestroyed | Component::kDestroyPending)) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (!activeInHierarchy()) return;  // deactivated by its own Awake
    if (c->enabled() && !c->enableCalled_) {
      c->enableCalled_ = true;
      c->OnEnable();
      if (!c->started() && scene_) scene_->engine()->QueueStart(c);
    }
    if (!activeInHierarchy()) return;
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    // The copy keeps the child alive if a callback takes it out of children_. The state passed on
    // is read anew for each child, as an earlier one may have deactivated this node.
    auto keep = children_[i];
    keep->RefreshActive(activeInHierarchy());
  }
}

void Node::BecameInactive() {
  SetHalt(kInactive, true);
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    ++c->routineEpoch_;
    // Only components whose OnEnable ran get OnDisable, so the two calls stay paired.
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    auto keep = children_[i];
    keep->RefreshActive(false);
  }
}

bool Node::Attach(std::shared_ptr<Component> c) {
  Component* raw = c.get();
  if (!PM_CHECK(!raw->node_, "Node::AddComponent: the component is already on \"", raw->node_->name,
                "\": make a new one"))
    return false;
  if (!PM_CHECK(!tornDown_, "Node::AddComponent: \"", name, "\" is already destroyed: keep a Handle and test it first"))
    return false;
  raw->node_ = this;
  raw->SetHalt(Component::kNodeHalted, halt_ != 0);
  components_.push_back(std::move(c));
  static uint64_t attachments = 0;
  lastAttachment_ = ++attachments;
  if (scene_) scene_->engine()->Register(raw);
  // On an active node the callbacks run inside this call, with the component already in the list,
  // so GetComponent finds it from its own Awake. On an inactive node BecameActive runs them later.
  if (activeInHierarchy()) {
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have deactivated the node, disabled or destroyed the component, or already caused
    // OnEnable through SetEnabled, so all of it is tested again.
    if (activeInHierarchy() && raw->enabled() && !raw->enableCalled_ && !raw->destroyPending()) {
      raw->enableCalled_ = true;
      raw->OnEnable();
      if (!raw->started()) scene_->engine()->QueueStart(raw);
    }
  }
  return true;
}

void Node::SetHalt(uint8_t reason, bool on) {
  halt_ = static_cast<uint8_t>(on ? halt_ | reason : halt_ & ~reason);
  // Components see one bit for all reasons: with halt_ at 3, clearing kInactive leaves 2, and they
  // stay halted.
  for (auto& c : components_) c->SetHalt(Component::kNodeHalted, halt_ != 0);
}

void Node::MarkDestroyPending() {
  SetHalt(kDestroyPending, true);
  for (auto& c : children_) c->MarkDestroyPending();
}

// --- transform

void Node::MarkDependentsDirty() {
  // Removing a child or listener leaves kMayHaveDependents set; the first move that gets here and
  // finds neither clears it, and later moves skip the call.
  if (children_.empty() && !transformListeners_) {
    transform_ &= static_cast<uint8_t>(~kMayHaveDependents);
    return;
  }
  if (transformListeners_) {
    // A listener may hold on to what it heard: the next move must reach it too.
    NoteSeen();
    for (TransformListener* l = transformListeners_; l; l = l->nextListener_) l->TransformChanged();
  }
  for (auto& c : children_) c->MarkTransformDirty();
}

void Node::AddTransformListener(TransformListener* l) {
  l->nextListener_ = transformListeners_;
  transformListeners_ = l;
  transform_ |= kMayHaveDependents;
  NoteSeen();
}

void Node::RemoveTransformListener(TransformListener* l) {
  for (TransformListener** at = &transformListeners_; *at; at = &(*at)->nextListener_)
    if (*at == l) {
      *at = l->nextListener_;
      l->nextListener_ = nullptr;
      return;
    }
}

void Node::MakeWorld() const {
  // Translation * rotation * scale, composed in place.
  Matrix4 local = glm::mat4_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = Vector4(localPosition_, 1.0f);
  world_ = parent_ ? parent_->localToWorld() * local : local;
  // The inverse belongs to the previous matrix from here on, so it is marked stale together with
  // clearing the world bit.
  transform_ = static_cast<uint8_t>((transform_ & ~kWorldStale) | kInverseStale);
}

void Node::MakeInverse() const {
  inverse_ = glm::inverse(world_);
  transform_ &= static_cast<uint8_t>(~kInverseStale);
}

void Node::MakePosition() const {
  // A moved child's world position without its whole matrix: the parent's
  // matrix times its local position, summed as the matrix product sums its
  // last column (the same bits MakeWorld puts there later), leaving its own
  // rotation and scale alone.
  const Matrix4& p = parent_->localToWorld();
  world_[3] = p[0] * localPosition_.x + p[1] * localPosition_.y + p[2] * localPosition_.z + p[3];
  // kWorldStale stays set: only the position column is valid, and a later localToWorld() still
  // rebuilds the whole matrix.
  transform_ |= kPositionFresh;
}

void Node::MakeRotation() const {
  worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
  transform_ &= static_cast<uint8_t>(~kRotationStale);
}

void Node::MakeInverseRotation() const {
  inverseRotation_ = glm::inverse(rotation());
  transform_ &= static_cast<uint8_t>(~kInverseRotationStale);
}

Vector3 Node::ChildLossyScale() const {
  Vector3 s = localScale_;
  for (const Node* n = parent_; n; n = n->parent_) s *= n->localScale_;
  return s;
}

void Node::LookAt(const Vector3& worldPoint) {
  Vector3 d = worldPoint - position();
  if (glm::length(d) > 1e-6f) SetRotation(Quat::LookRotation(d));
}

Vector3 Node::TransformPoint(const Vector3& p) const { return Vector3(localToWorld() * Vector4(p, 1.0f)); }

Vector3 Node::InverseTransformPoint(const Vector3& p) const { return Vector3(worldToLocal() * Vector4(p, 1.0f)); }

// --- Component bits that need Node

void Component::SetEnabled(bool on) {
  if (enabled() == on) return;
  SetHalt(kDisabled, !on);
  // Until the component has awoken on an active node only the flag changes; BecameActive or Attach
  // reads it later and decides on OnEnable.
  if (!node_ || !node_->activeInHierarchy() || !awoken_ || destroyed()) return;
  if (on && !enableCalled_) {
    enableCalled_ = true;
    OnEnable();
    if (!started() && node_->scene_) node_->scene_->engine()->QueueStart(this);
  } else if (!on && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return !(halt_ & (kDisabled | kDestroyed)) && node_ && node_->activeInHierarchy();
}

}  // namespace pm
