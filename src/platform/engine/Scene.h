#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

class Node;
class Engine;

// A set of root nodes built by name (see SceneManager).
class Scene {
 public:
  Scene(std::string name, Engine* engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine* engine() const { return engine_; }
  // Creates a node: a root of this scene, or a child of `parent`. A suspended
  // root runs no callbacks until Node::Resume (used while building prefabs).
  Node* CreateNode(std::string nodeName, Node* parent = nullptr);
  Node* CreateSuspendedRoot(std::string nodeName);
  const std::vector<std::shared_ptr<Node>>& roots() const { return roots_; }
  // "Root/Child/..." from this scene's roots.
  Node* Find(std::string_view path) const;
  size_t NodeCount() const;

 private:
  friend class Node;
  friend class Engine;
  friend class SceneManager;
  void AddRoot(std::shared_ptr<Node> n);
  std::shared_ptr<Node> RemoveRoot(Node* n);
  std::string name_;
  Engine* engine_;
  std::vector<std::shared_ptr<Node>> roots_;
  bool building_ = false;    // roots made now wait for the whole scene
  bool sweepRoots_ = false;  // some roots are detaching
};

}  // namespace pm
