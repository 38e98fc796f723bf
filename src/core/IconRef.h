#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

// An icon sprite in the configuration asset. Icons are rendered from models:
// "icon:wheat" from the goods catalogue's model of that kind,
// "icon:prefabs/icons/coin" from that prefab.
class JsonProblems;

class IconRef {
 public:
  static constexpr const char* kPrefix = "icon:";
  std::string name;  // the full text, "icon:wheat"

  // What follows the prefix.
  std::string source() const { return name.substr(std::char_traits<char>::length(kPrefix)); }
  bool IsPrefab() const { return source().find('/') != std::string::npos; }
};

// Reading checks the form; whether the source exists is checked by the
// configuration asset against its goods catalogue and the prefab folder.
bool ReadJson(const nlohmann::json& v, const std::string& path, JsonProblems& problems, IconRef& out);
