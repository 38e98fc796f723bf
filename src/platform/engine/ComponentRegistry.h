#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Node.h"

namespace pm {

// Component types that prefabs may name. Modules register theirs explicitly
// at start-up (static libraries would drop self-registering objects).
class ComponentRegistry {
 public:
  using Factory = std::function<Component*(Node&)>;
  static void Register(const std::string& type, Factory factory);
  template <class T>
  static void Register(const std::string& type) {
    Register(type, [](Node& n) -> Component* { return n.AddComponent<T>(); });
  }
  static bool Has(const std::string& type);
  // Adds a component of `type` to `node`; null for an unknown type.
  static Component* Create(const std::string& type, Node& node);
  static std::vector<std::string> Types();
};

}  // namespace pm
