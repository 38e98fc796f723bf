/*
 * Turns configured paths into nodes: ReadJson accepts a path only if its prefab exists, and
 * Instantiate builds it on demand.
 */
#include "core/PrefabRef.h"

#include "core/JsonReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

pm::Node* PrefabRef::Instantiate(pm::Node* parent) const {
  if (path.empty()) {
    pm::Log::Error("PrefabRef: no template set");
    return nullptr;
  }
  return pm::Resources::Instantiate(path, parent);
}

bool ReadJson(const nlohmann::json& v, const std::string& where, JsonProblems& problems, PrefabRef& out) {
  std::string p;
  if (!ReadJson(v, where, problems, p)) return false;
  if (!pm::Resources::Exists(p)) {
    problems.Add(where, "no prefab \"" + p + "\" (" + pm::Resources::PathFor(p).string() + ")");
    return false;
  }
  // Reached only after both checks, so a failed read leaves `out` as it was.
  out.path = std::move(p);
  return true;
}
