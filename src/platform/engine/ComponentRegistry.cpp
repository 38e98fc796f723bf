/*
 * Maps component type names to factories and exact C++ types back to names, so that components can
 * be created, found and named by string. Two maps in one function-local static hold the pairs;
 * registration fills both together and the other calls only read them.
 */
#include "platform/engine/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "platform/engine/Check.h"

namespace pm {
namespace {
struct Entry {
  std::type_index id;
  ComponentRegistry::Factory factory;
};
// Filled by code at start-up, the same in every process: not process state.
struct Registry {
  std::map<std::string, Entry> byName;
  std::unordered_map<std::type_index, std::string> names;
};
Registry& TheRegistry() {
  static Registry r;
  return r;
}
}  // namespace

void ComponentRegistry::Register(const std::string& type, std::type_index id, Factory factory) {
  auto& r = TheRegistry();
  auto byName = r.byName.find(type);
  auto byType = r.names.find(id);
  // Repeating a pair must return here, because both checks below would refuse it as a clash.
  if (byName != r.byName.end() && byName->second.id == id) return;
  if (!PM_CHECK(byName == r.byName.end(), "ComponentRegistry: \"", type,
                "\" already names another component type: give this one its own name"))
    return;
  // PM_CHECK builds its message only on failure, so byType is dereferenced only when it points at
  // an entry.
  if (!PM_CHECK(byType == r.names.end(), "ComponentRegistry: this type is already registered as \"", byType->second,
                "\": a type has one name (not \"", type, "\")"))
    return;
  r.byName.emplace(type, Entry{id, std::move(factory)});
  r.names.emplace(id, type);
}

bool ComponentRegistry::Has(const std::string& type) { return TheRegistry().byName.count(type) != 0; }

Component* ComponentRegistry::Create(const std::string& type, Node& node) {
  auto& r = TheRegistry();
  auto it = r.byName.find(type);
  return it == r.byName.end() ? nullptr : it->second.factory(node);
}

const ComponentRegistry::Factory* ComponentRegistry::FactoryFor(const std::string& type) {
  auto& r = TheRegistry();
  auto it = r.byName.find(type);
  // The pointer stays valid as more types register, since std::map does not move its elements on
  // insertion.
  return it == r.byName.end() ? nullptr : &it->second.factory;
}

Component* ComponentRegistry::Find(const Node& node, const std::string& type) {
  auto& r = TheRegistry();
  auto it = r.byName.find(type);
  if (it == r.byName.end()) return nullptr;
  // The exact dynamic type is compared, so a component of a derived class is not found under its
  // base's name.
  for (const auto& c : node.components())
    if (!c->destroyPending() && std::type_index(typeid(*c)) == it->second.id) return c.get();
  return nullptr;
}

const char* ComponentRegistry::NameOf(const Component& c) {
  auto& r = TheRegistry();
  auto it = r.names.find(std::type_index(typeid(c)));
  return it == r.names.end() ? nullptr : it->second.c_str();
}

std::vector<std::string> ComponentRegistry::Types() {
  std::vector<std::string> out;
  // The map is ordered, so the names come out sorted.
  for (auto& [name, entry] : TheRegistry().byName) out.push_back(name);
  return out;
}

const char* Component::TypeName() const {
  const char* name = ComponentRegistry::NameOf(*this);
  return name ? name : "Component";
}

}  // namespace pm
