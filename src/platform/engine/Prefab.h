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
struct PrefabDeferred;

// Where a value sits in a prefab's JSON (".children[2].components[0]"): each
// level names its parent, and the text is put together only when an error or
// a reference needs it.
struct PrefabWhere {
  const PrefabWhere* parent = nullptr;
  const char* part = "";  // ".children", ".set."...
  std::string_view name;  // after the part: a node path or component type
  int index = -1;         // "[index]" when not negative
  std::string Text() const;
};

// A JSON object's members listed once by key: a prefab's template keeps one
// for each node, component and override, and PrefabReader reads them. Each
// member also keeps what it was last read as (the template's JSON never
// changes), so building the prefab again converts nothing.
class PrefabFields {
 public:
  struct Entry {
    enum class As : uint8_t { Nothing, Bool, Int, Float, Vec2, Vec3, Vec4, Euler };
    std::string_view key;
    const nlohmann::json* value = nullptr;
    mutable As as = As::Nothing;
    mutable union {
      bool b;
      int i;
      float f[4];
    } kept{};
  };
  // `j` outlives the list; anything but an object has no fields.
  explicit PrefabFields(const nlohmann::json& j);
  const nlohmann::json& value() const { return *json_; }
  // The member named `key`, or null.
  const Entry* Find(std::string_view key) const;

 private:
  const nlohmann::json* json_;
  std::vector<Entry> entries_;  // in the object's (sorted) key order
};

// What a component sees while a prefab fills its fields. Absent fields keep
// their defaults; a field of the wrong type is an error naming file and field.
// References are paths relative to the component's node ("Child/Sub", "..",
// "../Sibling"; a leading "/" starts at the prefab's root) and are resolved
// once the whole tree exists. Keys are literals (a reference keeps its key
// for the error it may report).
class PrefabReader {
 public:
  // `fields` and `where` outlive the build (a template holds them).
  PrefabReader(PrefabBuild& build, const PrefabFields& fields, Node* node, Node* prefabRoot, const PrefabWhere& where);

  const nlohmann::json& fields() const { return fields_.value(); }
  Node* node() const { return node_; }
  bool Has(std::string_view key) const { return fields_.Find(key) != nullptr; }
  // How many entries a list field holds (0 when absent).
  size_t Size(std::string_view key) const;

  bool Get(std::string_view key, bool& out);
  bool Get(std::string_view key, int& out);
  bool Get(std::string_view key, float& out);
  bool Get(std::string_view key, std::string& out);
  bool Get(std::string_view key, Vector2& out);
  bool Get(std::string_view key, Vector3& out);
  bool Get(std::string_view key, Vector4& out);
  bool Get(std::string_view key, std::vector<float>& out);
  bool Get(std::string_view key, std::vector<int>& out);
  bool Get(std::string_view key, std::vector<std::string>& out);
  bool GetEuler(std::string_view key, Quaternion& out);
  // Any enum stored by name: `names` lists the names in value order.
  template <class E>
  bool GetEnum(std::string_view key, E& out, std::initializer_list<const char*> names) {
    int v;
    if (!GetEnumIndex(key, v, names)) return false;
    out = static_cast<E>(v);
    return true;
  }
  bool GetEnumIndex(std::string_view key, int& out, std::initializer_list<const char*> names);

  void NodeRef(std::string_view key, Handle<Node>& out);
  void NodeRefList(std::string_view key, std::vector<Handle<Node>>& out);
  // Groups of node paths (an array of arrays), resolved like NodeRefList.
  void NodeRefLists(std::string_view key, std::vector<std::vector<Handle<Node>>>& out);
  template <class T>
  void Ref(std::string_view key, Handle<T>& out) {
    DeferRef(key, [&out](Node* n) -> bool {
      T* c = n ? n->GetComponent<T>() : nullptr;
      if (!c) return false;
      out = Handle<T>::From(c);
      return true;
    });
  }
  template <class T>
  void RefList(std::string_view key, std::vector<Handle<T>>& out) {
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
  std::string FieldPath(std::string_view key) const;

 private:
  using Entry = PrefabFields::Entry;
  // A reference read from `e`, to be resolved once the tree exists (the caller sets its kind and target).
  PrefabDeferred& Defer(std::string_view key, const Entry& e);
  void DeferRef(std::string_view key, std::function<bool(Node*)> assign);
  void DeferRefList(std::string_view key, const std::function<void(size_t)>& size,
                    std::function<bool(size_t, Node*)> assign);
  // The field, when present and `ok`; a present field that is not is an error.
  const Entry* Field(std::string_view key, bool (*ok)(const nlohmann::json&), const char* expected);
  // The same, read by `read` into the entry's kept value, unless it holds
  // one read `as` already (answered without a check).
  const Entry* Kept(std::string_view key, Entry::As as, bool (*ok)(const nlohmann::json&), const char* expected,
                    void (*read)(const nlohmann::json&, const Entry&));

  PrefabBuild& build_;
  const PrefabFields& fields_;
  Node* node_;
  Node* root_;
  const PrefabWhere& where_;
};

// Resolves a reference path relative to `from` (see PrefabReader).
Node* ResolveNodePath(Node* from, Node* prefabRoot, const std::string& path);

// Builds a prefab tree under `parent` (or as a root of the active scene) and
// wakes it; null, with every problem logged by file and field, on bad content
// (Resources::Instantiate is the usual way in: it keeps each file's
// PrefabTemplate; this reads the JSON into one for this build only).
Node* InstantiatePrefab(const nlohmann::json& prefab, const std::string& file, Node* parent);

}  // namespace pm
