#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/ProcessState.h"
#include "platform/engine/Resources.h"

namespace pm {

// An object parsed once from a JSON resource and shared while that resource
// stays loaded. `missing` names the resource in the error when it is absent;
// `parse` gets the JSON and its file name and sets `error` on bad content.
template <class T>
std::shared_ptr<const T> LoadParsed(
    const std::string& resourcePath, const std::string& missing, std::string& error,
    const std::function<std::shared_ptr<const T>(const nlohmann::json&, const std::string& file)>& parse) {
  struct Cached {
    const nlohmann::json* source;
    std::shared_ptr<const T> value;
  };
  static ProcessLocal<std::map<std::string, Cached>> parsed;
  auto& cache = parsed.get();
  const std::string* file = nullptr;
  const nlohmann::json* j = Resources::LoadJson(resourcePath, file);
  if (!j) {
    error = missing + " (" + Resources::PathFor(resourcePath).string() + ")";
    return nullptr;
  }
  auto it = cache.find(resourcePath);
  if (it != cache.end() && it->second.source == j) return it->second.value;
  auto value = parse(*j, *file);
  if (value) cache[resourcePath] = {j, value};
  return value;
}

}  // namespace pm
