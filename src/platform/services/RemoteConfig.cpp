/*
 * Answers lookups from two text maps, activated values first and registered defaults second.
 * Asynchronous work is posted to the main loop with a weak reference to the object's life token,
 * so work that outlives the object does nothing. A fetch gathers its values when the posted work
 * runs, not when requested, and activates them before reporting success.
 */
#include "platform/services/RemoteConfig.h"

#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/MainLoop.h"

namespace pm {

void LocalRemoteConfig::CheckDependencies(std::function<void(RemoteDependencyStatus)> done) {
  std::weak_ptr<int> alive = life_;
  // Read now, so a later change of the flag does not alter this answer.
  auto status = dependenciesAvailable ? RemoteDependencyStatus::Available : RemoteDependencyStatus::Unavailable;
  MainLoop::Post(0.1f, [alive, status, done = std::move(done)] {
    if (!alive.expired() && done) done(status);
  });
}

void LocalRemoteConfig::SetDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) {
  std::weak_ptr<int> alive = life_;
  MainLoop::Post(0.1f, [this, alive, defaults = std::move(defaults), done = std::move(done)]() mutable {
    // Must precede any use of members, since `this` may dangle by then.
    if (alive.expired()) return;
    defaults_ = std::move(defaults);
    if (done) done();
  });
}

std::optional<std::string> LocalRemoteConfig::GetValue(const std::string& key) const {
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return std::nullopt;
}

void LocalRemoteConfig::Activate(const nlohmann::json& values) {
  active_.clear();
  // The string "on" is stored without quotes, which dump() would add; the number 5 becomes "5".
  for (auto& [k, v] : values.items()) active_[k] = v.is_string() ? v.get<std::string>() : v.dump();
}

void StandInRemoteConfig::FetchAndActivate(std::function<void(RemoteFetchStatus)> done) {
  std::weak_ptr<int> life = alive();
  MainLoop::Post(delaySeconds, [this, life, done = std::move(done)] {
    if (life.expired()) return;
    RemoteFetchStatus s = Fetch();
    if (done) done(s);
  });
}

RemoteFetchStatus StandInRemoteConfig::Fetch() {
  nlohmann::json values = nlohmann::json::object();
  // Values in memory win over a file; with neither, the empty object still clears what was active.
  if (inMemory_) {
    values = *inMemory_;
  } else if (!file_.empty()) {
    JsonLimits limits;
    limits.maxBytes = kMaxBytes;
    limits.maxDepth = 8;
    JsonFileRead r = ReadJsonFile(file_, limits);
    if (r.ok() && !r.value.is_object()) r.why = "not a JSON object";
    // A parsed non-object still has an ok status, so its type is tested again here.
    if (!r.ok() || !r.value.is_object()) {
      Log::Error("RemoteConfig: ", file_.string(), " is ", r.status == FileReadStatus::Missing ? "missing" : r.why,
                 "; the defaults stay in use");
      return RemoteFetchStatus::Failure;
    }
    values = std::move(r.value);
  }
  Activate(values);
  return RemoteFetchStatus::Success;
}

void StandInRemoteConfig::SetRemoteValues(const nlohmann::json& values) { inMemory_ = values; }

}  // namespace pm
