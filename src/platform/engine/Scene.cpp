/*
 * Owns a scene's root nodes and creates nodes in it, while children are held by their parents'
 * lists. Creation links a node to its scene and parent before its active state is refreshed;
 * look-ups and counts walk down from the roots.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

namespace pm {

Scene::Scene(std::string name, Engine* engine) : name_(std::move(name)), engine_(engine) {}

Scene::~Scene() = default;

Node* Scene::CreateNode(std::string nodeName, Node* parent) {
  if (!PM_CHECK(!parent || !parent->tornDown_, "Scene::CreateNode: the parent \"", parent->name,
                "\" is already destroyed: keep a Handle to it and test it first"))
    return nullptr;
  auto n = std::make_shared<Node>(std::move(nodeName));
  Node* raw = n.get();
  // A child joins its parent's scene, even when CreateNode was called on another one.
  raw->scene_ = parent ? parent->scene_ : this;
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(n));
    parent->transform_ |= Node::kMayHaveDependents;
    raw->RefreshActive(parent->activeInHierarchy());
  } else {
    // Must come before RefreshActive, so that the node is already marked suspended when its active
    // state is worked out.
    raw->suspended_ = building_;
    roots_.push_back(std::move(n));
    raw->RefreshActive(true);
  }
  return raw;
}

Node* Scene::CreateSuspendedRoot(std::string nodeName) {
  auto n = std::make_shared<Node>(std::move(nodeName));
  Node* raw = n.get();
  raw->scene_ = this;
  raw->suspended_ = true;
  roots_.push_back(std::move(n));
  return raw;
}

// Roots may share a name, so a failed search under one moves on to the next. "/Root/Child/Leaf"
// picks the roots named "Root" and asks each for "Child/Leaf".
Node* Scene::Find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_)
    if (r->name == first && !r->destroyPending()) {
      if (slash == std::string_view::npos) return r.get();
      if (Node* n = r->Find(path.substr(slash + 1))) return n;
    }
  return nullptr;
}

static size_t CountTree(const Node& n) {
  size_t c = 1;
  for (const auto& ch : n.children()) c += CountTree(*ch);
  return c;
}

size_t Scene::NodeCount() const {
  size_t c = 0;
  for (const auto& r : roots_) c += CountTree(*r);
  return c;
}

void Scene::AddRoot(std::shared_ptr<Node> n) {
  n->SetScene(this);
  roots_.push_back(std::move(n));
}

std::shared_ptr<Node> Scene::RemoveRoot(Node* n) { return Node::TakeFrom(roots_, n); }

}  // namespace pm
