#include "platform/engine/PrefabTemplate.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ContentFaults.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/PrefabBuild.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"

namespace pm {

using nlohmann::json;

namespace {

constexpr int kMaxNesting = 16;

// `where` followed by `more` (".components"), for errors.
std::string At(const PrefabWhere& where, const char* more) { return where.Text() + more; }

// A fault in the file's shape, found when the template is read and reported
// by every build at the point where it stands.
struct Fault {
  std::string where, what;
  explicit operator bool() const { return !what.empty(); }
  void Set(std::string w, std::string message) {
    where = std::move(w);
    what = std::move(message);
  }
};

// The builds in progress (a build may start another, from a component's
// callbacks): kept between builds, so their lists allocate only while they grow.
struct BuildPool {
  std::vector<std::unique_ptr<PrefabBuild>> builds;
  size_t used = 0;
};
ProcessLocal<BuildPool> g_pool;

class Scratch {
 public:
  Scratch() : pool_(g_pool.get()) {
    if (pool_.used == pool_.builds.size()) pool_.builds.push_back(std::make_unique<PrefabBuild>());
    build_ = pool_.builds[pool_.used++].get();
    build_->Clear();
  }
  ~Scratch() {
    build_->Clear();
    --pool_.used;
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  PrefabBuild& build() { return *build_; }

 private:
  BuildPool& pool_;
  PrefabBuild* build_;
};

// The node's own fields: name, tag, layer, transform and active flag.
void ApplyTransform(PrefabBuild& b, const PrefabFields& fields, Node* node, const PrefabWhere& where) {
  PrefabReader r(b, fields, node, nullptr, where);
  r.Get("name", node->name);
  r.Get("tag", node->tag);
  r.Get("layer", node->layer);
  Vector3 v;
  Quaternion q;
  if (r.Get("position", v)) node->SetLocalPosition(v);
  if (r.GetEuler("rotation", q)) node->SetLocalRotation(q);
  if (r.Get("scale", v)) node->SetLocalScale(v);
  bool active = true;
  if (r.Get("active", active)) node->SetActive(active);
}

const json& Nothing() {
  static const json none;
  return none;
}

const json& Member(const json& j, const char* key, bool& found) {
  auto it = j.is_object() ? j.find(key) : j.end();
  found = j.is_object() && it != j.end();
  return found ? *it : Nothing();
}

}  // namespace

// One node of the template: what its JSON object holds, read once.
struct PrefabTemplate::Spec {
  struct Component {
    Component(const PrefabWhere& parent, int index, const json& j)
        : where{&parent, ".components", {}, index}, fields(j) {}
    PrefabWhere where;
    Fault fault;  // not an object with a "type"
    std::string type;
    const ComponentRegistry::Factory* factory = nullptr;  // null: unknown when read (looked up again by each build)
    bool enabled = true;
    PrefabFields fields;
  };
  struct TypeOverride {
    TypeOverride(const PrefabWhere& parent, const std::string& name, const json& j)
        : where{&parent, ".", name}, type(name), fields(j) {}
    PrefabWhere where;
    Fault fault;
    std::string type;  // "Node": the node's own fields
    PrefabFields fields;
  };
  struct PathOverride {
    PrefabWhere where;
    std::string path;
    Fault fault;  // not an object of component types
    std::vector<TypeOverride> types;
  };

  Spec(const PrefabWhere& w, const json& j);
  void Build(PrefabBuild& b, Node* node, Node* root) const;

  PrefabWhere where;
  PrefabFields fields;
  Fault notObject;     // a child that is no object: its parent reports it and makes no node
  std::string name;    // what a child is made as
  Fault badPrefab;     // "prefab" is not a path: nothing of the node is built
  std::string nested;  // the nested prefab's path, when there is one
  mutable const PrefabTemplate* nestedTemplate = nullptr;
  mutable uint64_t nestedGeneration = 0;  // Resources::Generation() when nestedTemplate was found
  Fault componentsFault, childrenFault, overridesFault;
  std::vector<Component> components;
  std::vector<std::unique_ptr<Spec>> children;
  std::vector<PathOverride> overrides;
};

PrefabTemplate::Spec::Spec(const PrefabWhere& w, const json& j) : where(w), fields(j) {
  bool found;
  const json& prefab = Member(j, "prefab", found);
  if (found) {
    if (!prefab.is_string()) {
      badPrefab.Set(At(where, ".prefab"), "expected a resource path");
      return;
    }
    nested = prefab.get<std::string>();
  }
  const json& comps = Member(j, "components", found);
  if (found && !comps.is_array()) {
    componentsFault.Set(At(where, ".components"), "expected an array");
  } else if (found) {
    components.reserve(comps.size());
    for (size_t i = 0; i < comps.size(); ++i) {
      const json& c = comps[i];
      Component& spec = components.emplace_back(where, static_cast<int>(i), c);
      auto typeAt = c.is_object() ? c.find("type") : c.end();
      if (typeAt == c.end() || !typeAt->is_string()) {
        spec.fault.Set(spec.where.Text(), "expected an object with a \"type\"");
        continue;
      }
      spec.type = typeAt->get<std::string>();
      spec.factory = ComponentRegistry::FactoryFor(spec.type);
      auto enabledAt = c.find("enabled");
      spec.enabled = enabledAt == c.end() || !enabledAt->is_boolean() || enabledAt->get<bool>();
    }
  }
  const json& kids = Member(j, "children", found);
  if (found && !kids.is_array()) {
    childrenFault.Set(At(where, ".children"), "expected an array");
  } else if (found) {
    children.reserve(kids.size());
    for (size_t i = 0; i < kids.size(); ++i) {
      const json& c = kids[i];
      const PrefabWhere cw{&where, ".children", {}, static_cast<int>(i)};
      if (!c.is_object()) {
        auto& bad = children.emplace_back(std::make_unique<Spec>(cw, Nothing()));
        bad->notObject.Set(cw.Text(), "expected an object");
        continue;
      }
      auto& child = children.emplace_back(std::make_unique<Spec>(cw, c));
      // A name that is not text is reported when the node's fields are read.
      auto nameAt = c.find("name");
      child->name = nameAt != c.end() && nameAt->is_string() ? nameAt->get<std::string>() : "Node";
    }
  }
  const json& set = Member(j, "set", found);
  if (found && !set.is_object()) {
    overridesFault.Set(At(where, ".set"), "expected an object");
  } else if (found) {
    overrides.reserve(set.size());
    for (auto it = set.begin(); it != set.end(); ++it) {
      PathOverride& o = overrides.emplace_back();
      o.where = PrefabWhere{&where, ".set.", it.key()};
      o.path = it.key();
      const json& comps2 = it.value();
      if (!comps2.is_object()) {
        o.fault.Set(o.where.Text(), "expected an object of component types");
        continue;
      }
      o.types.reserve(comps2.size());
      for (auto t = comps2.begin(); t != comps2.end(); ++t) {
        TypeOverride& to = o.types.emplace_back(o.where, t.key(), t.value());
        if (to.type == "Node" && !t.value().is_object())
          to.fault.Set(to.where.Text(), "expected an object of node fields");
      }
    }
  }
}

void PrefabTemplate::Spec::Build(PrefabBuild& b, Node* node, Node* root) const {
  if (badPrefab) {
    b.Error(badPrefab.where, badPrefab.what);
    return;
  }
  if (!nested.empty()) {
    const PrefabTemplate* t = nestedGeneration == Resources::Generation() ? nestedTemplate : nullptr;
    if (!t) {
      t = Resources::Prefab(nested);
      if (!t) {
        b.Error(At(where, ".prefab"), "cannot load prefab \"" + nested + "\"");
        return;
      }
      nestedTemplate = t;
      nestedGeneration = Resources::Generation();
    }
    if (++b.depth > kMaxNesting) {
      b.Error(At(where, ".prefab"), "prefabs nest too deep (a cycle?)");
      --b.depth;
      return;
    }
    std::string_view saved = b.file;
    b.file = t->file_;
    size_t ownRefs = b.deferred.size();
    t->root_->Build(b, node, node);
    // The nested prefab's own references point inside it: resolved now, so
    // the instance's overrides (a renamed node) cannot break them.
    b.ResolveFrom(ownRefs);
    b.file = saved;
    --b.depth;
    // The instance's own values override the nested prefab's.
  }
  ApplyTransform(b, fields, node, where);

  if (componentsFault) b.Error(componentsFault.where, componentsFault.what);
  for (const Component& c : components) {
    if (c.fault) {
      b.Error(c.fault.where, c.fault.what);
      continue;
    }
    const ComponentRegistry::Factory* make = c.factory ? c.factory : ComponentRegistry::FactoryFor(c.type);
    pm::Component* comp = make ? (*make)(*node) : nullptr;
    if (!comp) {
      b.Error(At(c.where, ".type"), "unknown component type \"" + c.type + "\"");
      continue;
    }
    PrefabReader r(b, c.fields, node, root, c.where);
    comp->Deserialize(r);
    if (!c.enabled) comp->SetEnabled(false);
  }

  if (childrenFault) b.Error(childrenFault.where, childrenFault.what);
  for (const auto& c : children) {
    if (c->notObject) {
      b.Error(c->notObject.where, c->notObject.what);
      continue;
    }
    c->Build(b, node->CreateChild(c->name), root);
  }

  // "set": {"Child/Path": {"Type": {fields}}} on components already in place;
  // the type "Node" sets the node's own name, tag, layer, transform and
  // active flag.
  if (overridesFault) b.Error(overridesFault.where, overridesFault.what);
  for (const PathOverride& o : overrides) {
    Node* target = o.path.empty() || o.path == "." ? node : node->Find(o.path);
    if (!target) {
      b.Error(o.where.Text(), "no node at this path");
      continue;
    }
    if (o.fault) {
      b.Error(o.fault.where, o.fault.what);
      continue;
    }
    for (const TypeOverride& t : o.types) {
      if (t.fault) {
        b.Error(t.fault.where, t.fault.what);
        continue;
      }
      // The node's own fields: an instance can rename a volume after its station's index.
      if (t.type == "Node") {
        ApplyTransform(b, t.fields, target, t.where);
        continue;
      }
      pm::Component* found = ComponentRegistry::Find(*target, t.type);
      if (!found) {
        b.Error(t.where.Text(), "no such component on the node");
        continue;
      }
      PrefabReader r(b, t.fields, target, target->Root(), t.where);
      found->Deserialize(r);
    }
  }
}

PrefabTemplate::PrefabTemplate(const json& prefab, const std::string& file)
    : json_(prefab), file_(file), root_(std::make_unique<Spec>(PrefabWhere{}, prefab)) {
  auto nameAt = prefab.is_object() ? prefab.find("name") : prefab.end();
  rootName_ = nameAt != prefab.end() && nameAt->is_string() ? nameAt->get<std::string>() : "Prefab";
}

PrefabTemplate::~PrefabTemplate() = default;

Node* PrefabTemplate::Instantiate(Node* parent) const {
  if (!json_.is_object()) {
    ContentFaults::Report(file_ + ": a prefab must be a JSON object");
    return nullptr;
  }
  Engine& engine = Engine::Get();
  Scene& scene = parent && parent->scene() ? *parent->scene() : engine.activeScene();
  Scratch scratch;
  PrefabBuild& b = scratch.build();
  b.file = file_;
  Node* root = scene.CreateSuspendedRoot(rootName_);
  root_->Build(b, root, root);
  b.ResolveFrom(0);
  if (!b.errors.empty()) {
    for (auto& e : b.errors) ContentFaults::Report(e);
    engine.DestroyNow(root);
    return nullptr;
  }
  if (parent) root->SetParent(parent, false);
  root->Resume();
  return root;
}

Node* InstantiatePrefab(const json& prefab, const std::string& file, Node* parent) {
  return PrefabTemplate(prefab, file).Instantiate(parent);
}

}  // namespace pm
