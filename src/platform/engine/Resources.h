#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace pm {

class Node;
class PrefabTemplate;
class Scene;

// Loads assets by resource path: "config/Matter" reads
// <assets>/config/Matter.json. Parsed JSON is cached for the process.
class Resources {
 public:
  static void SetRoot(const std::filesystem::path& assetsDir);
  static const std::filesystem::path& Root();
  // Finds the assets folder beside the executable (or its parents).
  static std::filesystem::path LocateAssets(const std::filesystem::path& exeDir);
  static std::filesystem::path PathFor(std::string_view resourcePath, std::string_view ext = ".json");
  static bool Exists(std::string_view resourcePath, std::string_view ext = ".json");
  // Null when missing or not valid JSON (a content fault naming the file).
  static const nlohmann::json* LoadJson(std::string_view resourcePath);
  // The same, and `file` the file's name as errors give it (kept with the
  // cached value: prefabs name their files at every build).
  static const nlohmann::json* LoadJson(std::string_view resourcePath, const std::string*& file);
  static std::optional<std::string> LoadText(std::string_view resourcePath, std::string_view ext);
  // Builds the prefab at `prefabPath` under `parent` (or as a root of the
  // active scene), from the file's template. Null on bad content, each
  // problem a content fault naming the file and field.
  static Node* Instantiate(std::string_view prefabPath, Node* parent = nullptr);
  // The prefab file's template, read on first use and kept with the cached
  // JSON; null when the file cannot be loaded (a content fault).
  static const PrefabTemplate* Prefab(std::string_view prefabPath);
  // Changes whenever a cached resource is replaced or dropped: what holds on
  // to a template (a nested prefab's) looks it up again.
  static uint64_t Generation();
  // Builds from an in-memory prefab description (`file` names it in errors).
  static Node* InstantiateJson(const nlohmann::json& prefab, const std::string& file, Node* parent = nullptr);
  static void ClearCache();
  // Replaces a cached resource (tests, run-time overrides).
  static void Put(std::string_view resourcePath, nlohmann::json value);
};

}  // namespace pm
