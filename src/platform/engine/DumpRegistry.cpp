/*
 * Builds one JSON object describing the running game by writing the time, label and scene, then
 * letting the registered contributors add to it in turn.
 */
#include "platform/engine/DumpRegistry.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace pm {
namespace {
std::vector<std::pair<std::string, DumpRegistry::Contributor>>& List() {
  static std::vector<std::pair<std::string, DumpRegistry::Contributor>> l;
  return l;
}
}  // namespace

void DumpRegistry::Add(const std::string& name, Contributor fn) {
  for (auto& [n, f] : List())
    if (n == name) {
      // Replacing in place keeps the contributor's original position in the call order.
      f = std::move(fn);
      return;
    }
  List().emplace_back(name, std::move(fn));
}

nlohmann::json DumpRegistry::Build(const std::string& label) {
  nlohmann::json j = nlohmann::json::object();
  auto& engine = pm::Engine::Get();
  // Rounds to milliseconds: 1.23456 becomes 1235 / 1000 = 1.235.
  j["t"] = std::round(engine.time().time * 1000.0) / 1000.0;
  if (!label.empty()) j["label"] = label;
  auto* scene = engine.scenes().activeScene();
  j["scene"] = scene ? scene->name() : "";
  for (auto& [n, f] : List()) f(j);
  return j;
}

}  // namespace pm
