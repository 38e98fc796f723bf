#pragma once

namespace pm {

// Hears at once when a node's world transform changes (its own move, a
// parent's, a new parent), so caches of world-space data rebuild only then
// instead of polling every node. Registered with Node::AddTransformListener.
class TransformListener {
 public:
  // Runs inside the transform setter: note the change, do not move nodes or
  // add and remove listeners here.
  virtual void TransformChanged() = 0;

 protected:
  ~TransformListener() = default;

 private:
  friend class Node;
  TransformListener* nextListener_ = nullptr;
};

}  // namespace pm
