#pragma once
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace pm {

// Parts of the engine and the game add their state to every dump line under their own keys.
class DumpRegistry {
 public:
  using Contributor = std::function<void(nlohmann::json&)>;
  static void Add(const std::string& name, Contributor fn);
  // {"t": game seconds, "label": ..., "scene": ..., then every contributor}.
  static nlohmann::json Build(const std::string& label);
};

}  // namespace pm
