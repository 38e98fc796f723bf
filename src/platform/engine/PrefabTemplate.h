#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace pm {

class Node;

// A prefab's JSON read once into what building it needs: each node's own
// fields and its components' fields listed by key, every component type
// looked up, the children, the overrides and the nested prefabs' paths, with
// the place of each in the file. Instances are built from it without walking
// the JSON again; the components still read their values through
// PrefabReader, which keeps what it converted. A fault in the file's shape
// (a list that is not one, an unknown type) is kept and reported by every
// build, where a walk of the file would meet it. Resources keeps one per
// prefab file (Resources::Instantiate).
class PrefabTemplate {
 public:
  // `prefab` and `file` (its name in errors) outlive the template.
  PrefabTemplate(const nlohmann::json& prefab, const std::string& file);
  ~PrefabTemplate();
  PrefabTemplate(const PrefabTemplate&) = delete;
  PrefabTemplate& operator=(const PrefabTemplate&) = delete;

  // Builds the tree under `parent` (or as a root of the active scene) and
  // wakes it; null, with every problem a content fault naming the file and
  // field, on bad content (nothing half-built is left).
  Node* Instantiate(Node* parent) const;

 private:
  struct Spec;
  friend struct Spec;
  const nlohmann::json& json_;
  const std::string& file_;
  std::string rootName_;
  std::unique_ptr<Spec> root_;
};

}  // namespace pm
