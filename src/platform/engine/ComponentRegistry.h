#pragma once
#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/Node.h"

namespace pm {

// Component types that prefabs may name. Modules register theirs explicitly
// at start-up (static libraries would drop self-registering objects). The
// name given here is the only place a type's name is written: prefabs'
// "type" and "set" keys and Component::TypeName() all read it.
class ComponentRegistry {
 public:
  using Factory = std::function<Component*(Node&)>;
  // One name per type and one type per name; registering the same pair again
  // (every process start does) changes nothing, a clash is refused.
  template <class T>
  static void Register(const std::string& type) {
    Register(type, typeid(T), [](Node& n) -> Component* { return n.AddComponent<T>(); });
  }
  static bool Has(const std::string& type);
  // Adds a component of `type` to `node`; null for an unknown type.
  static Component* Create(const std::string& type, Node& node);
  // What Create calls for `type` (kept for good: types are never dropped); null for an unknown type.
  static const Factory* FactoryFor(const std::string& type);
  // The first live component of `node` registered as `type`, or null.
  static Component* Find(const Node& node, const std::string& type);
  // The name `c`'s own type was registered under, or null.
  static const char* NameOf(const Component& c);
  static std::vector<std::string> Types();

 private:
  static void Register(const std::string& type, std::type_index id, Factory factory);
};

}  // namespace pm
