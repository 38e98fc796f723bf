#pragma once
// The state of one prefab build, shared by PrefabTemplate (which walks the
// template) and PrefabReader (which records errors and references). Internal
// to the prefab code.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Handle.h"

namespace pm {

class Node;
struct PrefabWhere;

// A reference field, resolved once the whole tree exists (a nested prefab's
// own once it is built). Its error text is made only if it fails.
struct PrefabDeferred {
  enum class Kind : uint8_t { One, List, Lists };
  Kind kind = Kind::One;
  Node* from = nullptr;
  Node* root = nullptr;
  const nlohmann::json* paths = nullptr;  // a path, a list of them, or a list of lists
  std::string_view file;                  // the file the field is in
  const PrefabWhere* where = nullptr;
  std::string_view key;
  std::function<bool(Node*)> one;                           // Kind::One
  std::function<bool(size_t, Node*)> each;                  // Kind::List
  std::vector<std::vector<Handle<Node>>>* lists = nullptr;  // Kind::Lists
};

struct PrefabBuild {
  using Deferred = PrefabDeferred;

  std::string_view file;  // the caller's or the resource cache's: outlives the build
  std::vector<std::string> errors;
  std::vector<Deferred> deferred;
  int depth = 0;

  void Error(const std::string& where, const std::string& msg) {
    errors.push_back(std::string(file) + ": " + (where.empty() ? "" : where + ": ") + msg);
  }
  // Resolves one reference; false (with its error) when it cannot.
  bool Resolve(const Deferred& d);
  // Resolves every reference from `first` on and forgets them.
  void ResolveFrom(size_t first) {
    for (size_t i = first; i < deferred.size(); ++i) Resolve(deferred[i]);
    deferred.resize(first);
  }
  void Clear() {
    file = {};
    errors.clear();
    deferred.clear();
    depth = 0;
  }
};

}  // namespace pm
