#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

class JsonProblems;

namespace pm {
class Node;
}

// A template in the configuration asset: the resource path of a prefab
// ("prefabs/goods/wheat" is assets/prefabs/goods/wheat.json).
class PrefabRef {
 public:
  std::string path;

  bool empty() const { return path.empty(); }
  // Builds the prefab under `parent`; null (with the loader's error) on bad content.
  pm::Node* Instantiate(pm::Node* parent = nullptr) const;
};

// Reading checks that the prefab file exists.
bool ReadJson(const nlohmann::json& v, const std::string& path, JsonProblems& problems, PrefabRef& out);
