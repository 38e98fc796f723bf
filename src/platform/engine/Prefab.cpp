/*
 * Builds a tree of nodes and components from prefab JSON and wakes it only if no error was
 * recorded on the way. InstantiatePrefab makes a suspended root, BuildNode recurses through nested
 * prefabs, components, children and overrides, and components pull their fields through a
 * short-lived PrefabReader. One PrefabBuild is shared by the whole run: it gathers errors, so one
 * pass can report many problems, and queues node references, which may name nodes that do not
 * exist yet. The queue must run after the nodes are built and before the errors are counted, since
 * an unresolved path adds an error of its own.
 */
#include "platform/engine/Prefab.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ContentFaults.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"

namespace pm {

using nlohmann::json;

// ---------------------------------------------------------------- build state

struct PrefabBuild {
  // The file named in error messages; BuildNode swaps it while it is inside a nested prefab and
  // puts it back afterwards.
  std::string file;
  std::vector<std::string> errors;
  // Reference resolvers, run once the whole tree exists (a nested prefab's
  // own once it is built).
  std::vector<std::function<bool()>> deferred;
  // Nested prefabs currently open, 0 in the outermost one; BuildNode uses it to stop endless
  // nesting.
  int depth = 0;
  // At a prefab's root `where` is empty and its separator is dropped; deeper, the text reads like
  // "door.json: .children[0].components[1]: message".
  void Error(const std::string& where, const std::string& msg) {
    errors.push_back(file + ": " + (where.empty() ? "" : where + ": ") + msg);
  }
};

// An empty path means `from` itself. A leading "/" is cut off and the rest is looked up from
// `prefabRoot`, so "/A/B" finds "A/B" below it; a null starting node gives null.
Node* ResolveNodePath(Node* from, Node* prefabRoot, const std::string& path) {
  if (path.empty()) return from;
  if (path[0] == '/') return prefabRoot ? prefabRoot->Find(std::string_view(path).substr(1)) : nullptr;
  return from ? from->Find(path) : nullptr;
}

// Keeps references, not copies: `fields` must outlive the reader and stay unchanged, because the
// listed keys are views into its strings. An object of 12 keys is still listed, one of 13 goes
// through the map. Anything but an object reads as having no fields.
PrefabReader::PrefabReader(PrefabBuild& build, const json& fields, Node* node, Node* prefabRoot, std::string where)
    : build_(build), fields_(fields), node_(node), root_(prefabRoot), where_(std::move(where)) {
  if (!fields_.is_object() || fields_.size() > kListed) return;
  useList_ = true;
  for (auto it = fields_.begin(); it != fields_.end(); ++it) entries_[listed_++] = {it.key(), &it.value()};
}

const json* PrefabReader::Find(const char* key) const {
  if (!useList_) {
    auto it = fields_.find(key);
    return it == fields_.end() ? nullptr : &*it;
  }
  const std::string_view k(key);
  for (size_t i = 0; i < listed_; ++i)
    if (entries_[i].key.size() == k.size() &&
        std::char_traits<char>::compare(entries_[i].key.data(), key, k.size()) == 0)
      return entries_[i].value;
  return nullptr;
}

bool PrefabReader::Has(const char* key) const { return Find(key) != nullptr; }

// Follows json::size, so a single number or string counts as 1 and a JSON null as 0.
size_t PrefabReader::Size(const char* key) const {
  const json* j = Find(key);
  return j ? j->size() : 0;
}

std::string PrefabReader::FieldPath(const char* key) const { return where_ + "." + key; }

void PrefabReader::Error(const std::string& message) { build_.Error(where_, message); }

// Null means either absent, which is silent, or of the wrong type, which is recorded. Callers
// treat both alike and keep their default; the recorded error later makes InstantiatePrefab reject
// the whole prefab. A JSON null counts as present, so it fails unless `ok` accepts it.
const json* PrefabReader::Field(const char* key, bool (*ok)(const json&), const char* expected) {
  const json* j = Find(key);
  if (!j) return nullptr;
  if (!ok(*j)) {
    build_.Error(FieldPath(key), std::string("expected ") + expected + ", got " + j->dump());
    return nullptr;
  }
  return j;
}

static bool IsNum(const json& j) { return j.is_number(); }
// A whole number written as a float passes: 3.0 equals its cast 3, while 2.5 differs from 2 and is
// refused.
static bool IsInt(const json& j) {
  return j.is_number_integer() || (j.is_number() && j.get<double>() == static_cast<int>(j.get<double>()));
}
static bool IsBool(const json& j) { return j.is_boolean(); }
static bool IsStr(const json& j) { return j.is_string(); }
template <int N>
static bool IsVec(const json& j) {
  if (!j.is_array() || j.size() != N) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  return true;
}
static bool IsColor(const json& j) {
  if (j.is_string()) {
    // Every digit is checked: a stray letter would otherwise throw while reading.
    auto s = j.get<std::string>();
    // The length is tested first, which keeps s[0] and begin() + 1 within the string. The cast is
    // needed because isxdigit is undefined for negative char values, as bytes beyond ASCII can be.
    return (s.size() == 7 || s.size() == 9) && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), [](char c) {
             return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  return true;
}
// An empty array passes, so a prefab can set a list to empty explicitly.
static bool IsNumArray(const json& j) {
  if (!j.is_array()) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  return true;
}
static bool IsStrArray(const json& j);
static bool IsStrArrayArray(const json& j) {
  if (!j.is_array()) return false;
  for (const auto& e : j)
    if (!IsStrArray(e)) return false;
  return true;
}
static bool IsStrArray(const json& j) {
  if (!j.is_array()) return false;
  for (auto& e : j)
    if (!e.is_string()) return false;
  return true;
}

// In this and the other Get overloads, `out` is written only after the check has passed. False
// therefore leaves the component's default in place, whether the field was absent or wrong.
bool PrefabReader::Get(const char* key, bool& out) {
  auto* j = Field(key, IsBool, "true or false");
  if (j) out = j->get<bool>();
  return j != nullptr;
}
bool PrefabReader::Get(const char* key, int& out) {
  auto* j = Field(key, IsInt, "an integer");
  if (j) out = static_cast<int>(j->get<double>());
  return j != nullptr;
}
bool PrefabReader::Get(const char* key, float& out) {
  auto* j = Field(key, IsNum, "a number");
  if (j) out = j->get<float>();
  return j != nullptr;
}
bool PrefabReader::Get(const char* key, std::string& out) {
  auto* j = Field(key, IsStr, "a string");
  if (j) out = j->get<std::string>();
  return j != nullptr;
}
bool PrefabReader::Get(const char* key, Vector2& out) {
  auto* j = Field(key, IsVec<2>, "[x, y]");
  if (j) out = {(*j)[0].get<float>(), (*j)[1].get<float>()};
  return j != nullptr;
}
bool PrefabReader::Get(const char* key, Vector3& out) {
  auto* j = Field(key, IsVec<3>, "[x, y, z]");
  if (j) out = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>()};
  return j != nullptr;
}
bool PrefabReader::Get(const char* key, Vector4& out) {
  auto* j = Field(key, IsColor, "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)])");
  if (!j) return false;
  if (j->is_string()) {
    auto s = j->get<std::string>();
    // Two digits starting at `i` become 0 to 1: "#ff8000" gives 255/255 = 1, 128/255 = about 0.5,
    // and 0, with alpha 1 as there is no fourth pair.
    auto hex = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
    out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
  } else {
    // Array components are taken as written, without the division by 255 used for hex digits.
    out = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
           j->size() == 4 ? (*j)[3].get<float>() : 1.0f};
  }
  return true;
}
bool PrefabReader::Get(const char* key, std::vector<float>& out) {
  auto* j = Field(key, IsNumArray, "an array of numbers");
  if (j) out = j->get<std::vector<float>>();
  return j != nullptr;
}
bool PrefabReader::Get(const char* key, std::vector<int>& out) {
  auto* j = Field(key, IsNumArray, "an array of integers");
  if (j) {
    out.clear();
    for (auto& e : *j) out.push_back(static_cast<int>(e.get<double>()));
  }
  return j != nullptr;
}
bool PrefabReader::Get(const char* key, std::vector<std::string>& out) {
  auto* j = Field(key, IsStrArray, "an array of strings");
  if (j) out = j->get<std::vector<std::string>>();
  return j != nullptr;
}
bool PrefabReader::GetEuler(const char* key, Quaternion& out) {
  Vector3 e;
  if (!Get(key, e)) return false;
  out = Quat::Euler(e);
  return true;
}
// Yields the position of the exact, case-sensitive match: with names {"Low", "Mid", "High"},
// "High" gives 2. GetEnum casts that number, so the list must follow enum values that start at 0
// without gaps. An unknown name leaves `out` alone and lists the accepted ones in the error.
bool PrefabReader::GetEnumIndex(const char* key, int& out, std::initializer_list<const char*> names) {
  auto* j = Field(key, IsStr, "a name");
  if (!j) return false;
  auto s = j->get<std::string>();
  int i = 0;
  for (const char* n : names) {
    if (s == n) {
      out = i;
      return true;
    }
    ++i;
  }
  std::string all;
  for (const char* n : names) all += std::string(all.empty() ? "" : ", ") + n;
  build_.Error(FieldPath(key), "unknown name \"" + s + "\" (one of: " + all + ")");
  return false;
}

// Checks the field's type now but looks the node up later. A null or absent field queues nothing
// and leaves the target as it was. Resolvers run in the order queued, so of two for the same
// handle the later one wins.
void PrefabReader::DeferRef(const char* key, std::function<bool(Node*)> assign) {
  auto* j = Field(
      key, [](const json& v) { return v.is_string() || v.is_null(); }, "a node path or null");
  if (!j || j->is_null()) return;
  std::string path = j->get<std::string>();
  Node* from = node_;
  Node* root = root_;
  // Composed now because build_.file may name another prefab by the time the resolver runs.
  std::string where = build_.file + ": " + FieldPath(key);
  // The resolver captures the build, not `this`: the reader is a local of the building functions
  // and is gone by then, while the build lives until InstantiatePrefab returns.
  PrefabBuild* b = &build_;
  build_.deferred.push_back([b, from, root, path, where, assign = std::move(assign)]() {
    Node* target = ResolveNodePath(from, root, path);
    if (!target) {
      b->errors.push_back(where + ": no node at path \"" + path + "\"");
      return false;
    }
    if (!assign(target)) {
      b->errors.push_back(where + ": node \"" + path + "\" lacks the referenced component");
      return false;
    }
    return true;
  });
}

// `size` is called at once, `assign` only when the queue runs. A path that fails is reported with
// its index and the loop goes on, so one run names each bad entry of the list.
void PrefabReader::DeferRefList(const char* key, std::function<void(size_t)> size,
                                std::function<bool(size_t, Node*)> assign) {
  auto* j = Field(key, IsStrArray, "an array of node paths");
  if (!j) return;
  std::vector<std::string> paths = j->get<std::vector<std::string>>();
  size(paths.size());
  Node* from = node_;
  Node* root = root_;
  std::string where = build_.file + ": " + FieldPath(key);
  PrefabBuild* b = &build_;
  build_.deferred.push_back([b, from, root, paths, where, assign = std::move(assign)]() {
    bool ok = true;
    for (size_t i = 0; i < paths.size(); ++i) {
      Node* target = ResolveNodePath(from, root, paths[i]);
      if (!target || !assign(i, target)) {
        b->errors.push_back(where + "[" + std::to_string(i) + "]: cannot resolve \"" + paths[i] + "\"");
        ok = false;
      }
    }
    return ok;
  });
}

// The lambda holds `out` by reference until the queue runs, so it must be a field of the
// component, not a local of its Deserialize.
void PrefabReader::NodeRef(const char* key, Handle<Node>& out) {
  DeferRef(key, [&out](Node* n) {
    out = n->handle();
    return true;
  });
}

// The outer list gets its length now, each group when the resolver runs. A failed path leaves an
// empty handle at its own index, so the others keep their positions, and is reported as, say,
// "[1][0]".
void PrefabReader::NodeRefLists(const char* key, std::vector<std::vector<Handle<Node>>>& out) {
  auto* j = Field(key, IsStrArrayArray, "an array of arrays of node paths");
  if (!j) return;
  out.assign(j->size(), {});
  std::vector<std::vector<std::string>> groups = j->get<std::vector<std::vector<std::string>>>();
  Node* from = node_;
  Node* root = root_;
  std::string where = build_.file + ": " + FieldPath(key);
  PrefabBuild* b = &build_;
  build_.deferred.push_back([b, from, root, groups, where, &out]() {
    bool ok = true;
    for (size_t g = 0; g < groups.size(); ++g) {
      out[g].assign(groups[g].size(), Handle<Node>());
      for (size_t i = 0; i < groups[g].size(); ++i) {
        if (Node* target = ResolveNodePath(from, root, groups[g][i])) {
          out[g][i] = target->handle();
          continue;
        }
        b->errors.push_back(where + "[" + std::to_string(g) + "][" + std::to_string(i) + "]: cannot resolve \"" +
                            groups[g][i] + "\"");
        ok = false;
      }
    }
    return ok;
  });
}

void PrefabReader::NodeRefList(const char* key, std::vector<Handle<Node>>& out) {
  DeferRefList(
      key, [&out](size_t c) { out.assign(c, Handle<Node>()); },
      [&out](size_t i, Node* n) {
        out[i] = n->handle();
        return true;
      });
}

// ---------------------------------------------------------------- building

namespace {
// Declared ahead because BuildNode and BuildChildren call each other.
void BuildNode(PrefabBuild& b, const json& j, Node* node, Node* root, const std::string& where);

// Touches only what the JSON names, which lets the same function set up a new node, lay an
// instance's values over a nested prefab, and apply a "Node" override. The reader gets no prefab
// root since none of these fields is a reference.
void ApplyTransform(PrefabBuild& b, const json& j, Node* node, const std::string& where) {
  PrefabReader r(b, j, node, nullptr, where);
  std::string name = node->name;
  if (r.Get("name", name)) node->name = name;
  r.Get("tag", node->tag);
  r.Get("layer", node->layer);
  Vector3 v;
  if (r.Get("position", v)) node->SetLocalPosition(v);
  // Rotation is written as three Euler angles, not as a quaternion.
  if (r.Get("rotation", v)) node->SetLocalEuler(v);
  if (r.Get("scale", v)) node->SetLocalScale(v);
  bool active = true;
  if (r.Get("active", active)) node->SetActive(active);
}

// A bad entry is recorded and skipped, so the remaining components are still read and their errors
// reported in the same run.
void AddComponents(PrefabBuild& b, const json& j, Node* node, Node* root, const std::string& where) {
  auto it = j.find("components");
  if (it == j.end()) return;
  if (!it->is_array()) {
    b.Error(where + ".components", "expected an array");
    return;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const json& c = (*it)[i];
    std::string cw = where + ".components[" + std::to_string(i) + "]";
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      b.Error(cw, "expected an object with a \"type\"");
      continue;
    }
    std::string type = c["type"].get<std::string>();
    Component* comp = ComponentRegistry::Create(type, *node);
    if (!comp) {
      b.Error(cw + ".type", "unknown component type \"" + type + "\"");
      continue;
    }
    bool enabled = true;
    if (c.contains("enabled") && c["enabled"].is_boolean()) enabled = c["enabled"].get<bool>();
    PrefabReader r(b, c, node, root, cw);
    // Fields are filled while the tree is still suspended, so Awake and OnEnable, held back until
    // Resume, find them set.
    comp->Deserialize(r);
    if (!enabled) comp->SetEnabled(false);
  }
}

// Applies "set": {"Child/Path": {"Type": {fields}}} to components already in
// place; the type "Node" sets the node's own name, tag, layer, transform and
// active flag.
constexpr const char* kNodeOverride = "Node";
// Takes effect one entry at a time, in the sorted key order of a json object. A rename counts at
// once: if "Arm" is renamed to "Leg" here, its child "Hand" can no longer be reached as "Arm/Hand"
// by a later key.
void ApplyOverrides(PrefabBuild& b, const json& j, Node* node, Node* root, const std::string& where) {
  auto it = j.find("set");
  if (it == j.end()) return;
  if (!it->is_object()) {
    b.Error(where + ".set", "expected an object");
    return;
  }
  for (auto& [path, comps] : it->items()) {
    std::string sw = where + ".set." + path;
    // An empty path or "." addresses the node that holds the "set" itself.
    Node* target = path.empty() || path == "." ? node : node->Find(path);
    if (!target) {
      b.Error(sw, "no node at this path");
      continue;
    }
    if (!comps.is_object()) {
      b.Error(sw, "expected an object of component types");
      continue;
    }
    for (auto& [type, fields] : comps.items()) {
      // The node's own fields: an instance can rename a volume after its station's index.
      if (type == kNodeOverride) {
        if (fields.is_object())
          ApplyTransform(b, fields, target, sw + "." + type);
        else
          b.Error(sw + "." + type, "expected an object of node fields");
        continue;
      }
      Component* found = ComponentRegistry::Find(*target, type);
      if (!found) {
        b.Error(sw + "." + type, "no such component on the node");
        continue;
      }
      PrefabReader r(b, fields, target, target->Root(), sw + "." + type);
      // Reads into a component that is already filled; fields the override leaves out are not
      // written by the reader's Get calls and keep their values.
      found->Deserialize(r);
    }
  }
}

void BuildChildren(PrefabBuild& b, const json& j, Node* node, Node* root, const std::string& where) {
  auto it = j.find("children");
  if (it == j.end()) return;
  if (!it->is_array()) {
    b.Error(where + ".children", "expected an array");
    return;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const json& c = (*it)[i];
    std::string cw = where + ".children[" + std::to_string(i) + "]";
    if (!c.is_object()) {
      b.Error(cw, "expected an object");
      continue;
    }
    // The name is provisional for a prefab instance: an entry without "name" starts as "Node" and
    // then takes the nested prefab's name if that has one.
    Node* child = node->CreateChild(c.value("name", std::string("Node")));
    BuildNode(b, c, child, root, cw);
  }
}

// Components come before children, and overrides last so that their paths can reach the children
// just built. With a "prefab" key, the nested content is first built into this same node, without
// an extra level in between, and the instance's own entries are then applied on top.
void BuildNode(PrefabBuild& b, const json& j, Node* node, Node* root, const std::string& where) {
  auto pit = j.find("prefab");
  if (pit != j.end()) {
    if (!pit->is_string()) {
      b.Error(where + ".prefab", "expected a resource path");
      return;
    }
    std::string path = pit->get<std::string>();
    const json* nested = Resources::LoadJson(path);
    if (!nested) {
      b.Error(where + ".prefab", "cannot load prefab \"" + path + "\"");
      return;
    }
    // Sixteen nested levels are allowed and the seventeenth is refused, which ends a prefab that
    // includes itself. The count is taken back on this exit too, so siblings built afterwards
    // start from the right depth.
    if (++b.depth > 16) {
      b.Error(where + ".prefab", "prefabs nest too deep (a cycle?)");
      --b.depth;
      return;
    }
    std::string saved = b.file;
    b.file = Resources::PathFor(path).string();
    // Marks where the nested prefab's references begin. With 3 already queued outside and 2 added
    // inside, only entries 3 and 4 run below, and the queue shrinks back to 3 so they do not run
    // again at the end.
    size_t ownRefs = b.deferred.size();
    // The node is passed as its own root, so a leading "/" in the nested prefab's component
    // references starts here and not at the outer prefab's root. The empty `where` restarts error
    // paths, which now belong to the nested file.
    BuildNode(b, *nested, node, node, "");
    // The nested prefab's own references point inside it: resolved now, so
    // the instance's overrides (a renamed node) cannot break them.
    for (size_t i = ownRefs; i < b.deferred.size(); ++i) b.deferred[i]();
    b.deferred.resize(ownRefs);
    b.file = saved;
    --b.depth;
    // The instance's own values override the nested prefab's.
    ApplyTransform(b, j, node, where);
    AddComponents(b, j, node, root, where);
    BuildChildren(b, j, node, root, where);
    ApplyOverrides(b, j, node, root, where);
    return;
  }
  ApplyTransform(b, j, node, where);
  AddComponents(b, j, node, root, where);
  BuildChildren(b, j, node, root, where);
  ApplyOverrides(b, j, node, root, where);
}
}  // namespace

Node* InstantiatePrefab(const json& prefab, const std::string& file, Node* parent) {
  if (!prefab.is_object()) {
    ContentFaults::Report(file + ": a prefab must be a JSON object");
    return nullptr;
  }
  Engine& engine = Engine::Get();
  // A parent that is in a scene decides the scene; otherwise the active one is used.
  Scene& scene = parent && parent->scene() ? *parent->scene() : engine.activeScene();
  PrefabBuild b;
  b.file = file;
  Node* root = scene.CreateSuspendedRoot(prefab.value("name", std::string("Prefab")));
  BuildNode(b, prefab, root, root, "");
  // Runs before the root is parented, so ".." cannot climb out of the prefab into the tree it will
  // be placed in.
  for (auto& resolve : b.deferred) resolve();
  // One error is enough to drop the whole tree, so callers get a complete prefab or null. It goes
  // before Resume has been called on it.
  if (!b.errors.empty()) {
    for (auto& e : b.errors) ContentFaults::Report(e);
    engine.DestroyNow(root);
    return nullptr;
  }
  // False keeps the local values as the prefab wrote them: position [1, 0, 0] under an unrotated,
  // unscaled parent at [5, 0, 0] ends at [6, 0, 0] in the world. Parenting comes before Resume so
  // that Awake already sees the final parent.
  if (parent) root->SetParent(parent, false);
  root->Resume();
  return root;
}

}  // namespace pm
