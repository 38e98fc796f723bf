/*
 * Maps resource paths to files under one assets root and keeps what was parsed from them. The JSON
 * loaders and the prefab calls that take a path go through Entry, which reads and parses a file on
 * the first request and returns the cached entry afterwards. Put and ClearCache destroy entries,
 * so pointers handed out earlier die with them; the generation number tells holders to ask again.
 */
#include "platform/engine/Resources.h"

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/ContentFaults.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/PrefabTemplate.h"
#include "platform/engine/ProcessState.h"

namespace pm {

using nlohmann::json;

namespace {
// The assets folder is the host's setting; the parsed files are process state.
std::filesystem::path& RootSetting() {
  static std::filesystem::path root = "assets";
  return root;
}
struct Cached {
  json value;
  std::string file;
  std::unique_ptr<PrefabTemplate> prefab;  // made on the first build
};
ProcessLocal<std::map<std::string, std::unique_ptr<Cached>, std::less<>>> g_cache;
// A counter of replacements and drops (never reset: it only tells apart).
uint64_t g_generation = 1;

// A failure is reported but not cached, so the next request for the path reads the file again.
Cached* Entry(std::string_view resourcePath) {
  auto& cache = g_cache.get();
  auto it = cache.find(resourcePath);
  if (it != cache.end()) return it->second.get();
  auto file = Resources::PathFor(resourcePath);
  auto text = Resources::LoadText(resourcePath, ".json");
  if (!text) {
    ContentFaults::Report(file.string() + ": cannot be read");
    return nullptr;
  }
  // With exceptions off, bad input comes back as a discarded value instead of a throw.
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    // Parse again with exceptions only to report where it broke.
    std::string why = "invalid JSON";
    try {
      json::parse(*text).is_null();
    } catch (const std::exception& e) {
      why = e.what();
    }
    ContentFaults::Report(file.string() + ": " + why);
    return nullptr;
  }
  auto& entry = cache[std::string(resourcePath)];
  entry = std::make_unique<Cached>(Cached{std::move(j), file.string(), nullptr});
  return entry.get();
}
}  // namespace

void Resources::SetRoot(const std::filesystem::path& assetsDir) {
  RootSetting() = assetsDir;
  // Keys do not include the root, so entries read under the old one would still answer.
  ClearCache();
}
const std::filesystem::path& Resources::Root() { return RootSetting(); }

// Tests exeDir and at most four parents for assets/config. A filesystem root can be its own
// parent, which ends the climb early, and the fallback path is returned without testing that it
// exists.
std::filesystem::path Resources::LocateAssets(const std::filesystem::path& exeDir) {
  std::filesystem::path p = exeDir;
  for (int i = 0; i < 5 && !p.empty(); ++i) {
    if (std::filesystem::exists(p / "assets" / "config")) return p / "assets";
    if (!p.has_parent_path() || p.parent_path() == p) break;
    p = p.parent_path();
  }
  return exeDir / "assets";
}

// Only a .json ending is kept as it is: "config/Matter.v2" becomes "config/Matter.v2.json".
std::filesystem::path Resources::PathFor(std::string_view resourcePath, std::string_view ext) {
  std::string rel(resourcePath);
  if (std::filesystem::path(rel).has_extension() && ext == ".json" && rel.ends_with(".json"))
    return RootSetting() / rel;
  return RootSetting() / (rel + std::string(ext));
}

bool Resources::Exists(std::string_view resourcePath, std::string_view ext) {
  return std::filesystem::exists(PathFor(resourcePath, ext));
}

// An empty file gives an empty string, not nullopt, so Entry reports it as invalid JSON.
std::optional<std::string> Resources::LoadText(std::string_view resourcePath, std::string_view ext) {
  std::ifstream in(PathFor(resourcePath, ext), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const json* Resources::LoadJson(std::string_view resourcePath) {
  const std::string* file;
  return LoadJson(resourcePath, file);
}

// On failure `fileName` is left untouched, so test the result before reading it.
const json* Resources::LoadJson(std::string_view resourcePath, const std::string*& fileName) {
  Cached* c = Entry(resourcePath);
  if (!c) return nullptr;
  fileName = &c->file;
  return &c->value;
}

// The new entry has no template yet, so the next Prefab call builds one from the new value.
void Resources::Put(std::string_view resourcePath, json value) {
  ++g_generation;
  g_cache.get()[std::string(resourcePath)] =
      std::make_unique<Cached>(Cached{std::move(value), PathFor(resourcePath).string(), nullptr});
}

void Resources::ClearCache() {
  ++g_generation;
  g_cache->clear();
}

uint64_t Resources::Generation() { return g_generation; }

const PrefabTemplate* Resources::Prefab(std::string_view prefabPath) {
  Cached* c = Entry(prefabPath);
  if (!c) return nullptr;
  if (!c->prefab) c->prefab = std::make_unique<PrefabTemplate>(c->value, c->file);
  return c->prefab.get();
}

Node* Resources::Instantiate(std::string_view prefabPath, Node* parent) {
  const PrefabTemplate* t = Prefab(prefabPath);
  return t ? t->Instantiate(parent) : nullptr;
}

Node* Resources::InstantiateJson(const json& prefab, const std::string& file, Node* parent) {
  return InstantiatePrefab(prefab, file, parent);
}

}  // namespace pm
