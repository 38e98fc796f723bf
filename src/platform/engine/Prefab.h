#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"

namespace pm {

struct PrefabBuild;

// What a component sees while a prefab fills its fields. Absent fields keep
// their defaults; a field of the wrong type is an error naming file and field.
// References are paths relative to the component's node ("Child/Sub", "..",
// "../Sibling"; a leading "/" starts at the prefab's root) and are resolved
// once the whole tree exists.
class PrefabReader {
 public:
  PrefabReader(PrefabBuild& build, const nlohmann::json& fields, Node* node, Node* prefabRoot, std::string where);

  const nlohmann::json& fields() const { return fields_; }
  Node* node() const { return node_; }
  bool Has(const char* key) const;
  // How many entries a list field holds (0 when absent).
  size_t Size(const char* key) const;

  bool Get(const char* key, bool& out);
  bool Get(const char* key, int& out);
  bool Get(const char* key, float& out);
  bool Get(const char* key, std::string& out);
  bool Get(const char* key, Vector2& out);
  bool Get(const char* key, Vector3& out);
  bool Get(const char* key, Vector4& out);
  bool Get(const char* key, std::vector<float>& out);
  bool Get(const char* key, std::vector<int>& out);
  bool Get(const char* key, std::vector<std::string>& out);
  bool GetEuler(const char* key, Quaternion& out);
  // Any enum stored by name: `names` lists the names in value order.
  template <class E>
  bool GetEnum(const char* key, E& out, std::initializer_list<const char*> names) {
    int v;
    if (!GetEnumIndex(key, v, names)) return false;
    out = static_cast<E>(v);
    return true;
  }
  bool GetEnumIndex(const char* key, int& out, std::initializer_list<const char*> names);

  void NodeRef(const char* key, Handle<Node>& out);
  void NodeRefList(const char* key, std::vector<Handle<Node>>& out);
  // Groups of node paths (an array of arrays), resolved like NodeRefList.
  void NodeRefLists(const char* key, std::vector<std::vector<Handle<Node>>>& out);
  template <class T>
  void Ref(const char* key, Handle<T>& out) {
    DeferRef(key, [&out](Node* n) -> bool {
      T* c = n ? n->GetComponent<T>() : nullptr;
      if (!c) return false;
      out = Handle<T>::From(c);
      return true;
    });
  }
  template <class T>
  void RefList(const char* key, std::vector<Handle<T>>& out) {
    DeferRefList(
        key, [&out](size_t count) { out.assign(count, Handle<T>()); },
        [&out](size_t i, Node* n) -> bool {
          T* c = n ? n->GetComponent<T>() : nullptr;
          if (!c) return false;
          out[i] = Handle<T>::From(c);
          return true;
        });
  }
  void Error(const std::string& message);
  std::string FieldPath(const char* key) const;

 private:
  void DeferRef(const char* key, std::function<bool(Node*)> assign);
  void DeferRefList(const char* key, std::function<void(size_t)> size, std::function<bool(size_t, Node*)> assign);
  const nlohmann::json* Field(const char* key, bool (*ok)(const nlohmann::json&), const char* expected);
  // The field named `key`, or null.
  const nlohmann::json* Find(const char* key) const;

  // Components read many fields, most of them absent, from objects of a few
  // keys: those are looked up by length and bytes in a list made once, not
  // through the object's map (longer objects still are).
  struct Entry {
    std::string_view key;
    const nlohmann::json* value;
  };
  static constexpr size_t kListed = 12;
  std::array<Entry, kListed> entries_;
  size_t listed_ = 0;
  bool useList_ = false;

  PrefabBuild& build_;
  const nlohmann::json& fields_;
  Node* node_;
  Node* root_;
  std::string where_;
};

// Resolves a reference path relative to `from` (see PrefabReader).
Node* ResolveNodePath(Node* from, Node* prefabRoot, const std::string& path);

// Builds a prefab tree under `parent` (or as a root of the active scene) and
// wakes it; null, with every problem logged by file and field, on bad content
// (Resources::Instantiate is the usual way in).
Node* InstantiatePrefab(const nlohmann::json& prefab, const std::string& file, Node* parent);

}  // namespace pm
