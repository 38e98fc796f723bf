#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace pm {

enum class RemoteDependencyStatus { Available, Unavailable };
enum class RemoteFetchStatus { Success, Failure, Throttled, Pending };

// A remote-configuration service: defaults registered by the game, values
// fetched and activated asynchronously, lookups by key.
class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;
  virtual void CheckDependencies(std::function<void(RemoteDependencyStatus)> done) = 0;
  virtual void SetDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) = 0;
  virtual void FetchAndActivate(std::function<void(RemoteFetchStatus)> done) = 0;
  // The activated value, else the registered default, else nothing.
  virtual std::optional<std::string> GetValue(const std::string& key) const = 0;
};

// What the services here share: dependencies resolve at once (or never, when
// `dependenciesAvailable` is false), defaults are kept, and a fetched JSON
// object ({"key": value}) replaces the activated values as texts. A fetch
// that fails keeps the values activated before.
class LocalRemoteConfig : public RemoteConfigService {
 public:
  bool dependenciesAvailable = true;

  void CheckDependencies(std::function<void(RemoteDependencyStatus)> done) override;
  void SetDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) override;
  std::optional<std::string> GetValue(const std::string& key) const override;

 protected:
  // Values as texts: strings as they stand, anything else as its JSON text.
  void Activate(const nlohmann::json& values);
  std::weak_ptr<int> alive() const { return life_; }

 private:
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> active_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// The stand-in: remote values come from a JSON object read from a file when
// fetched, and arrive `delaySeconds` later on the main loop. Without a file
// the fetch succeeds with no values (defaults answer).
class StandInRemoteConfig : public LocalRemoteConfig {
 public:
  // A parameter file larger than this is refused (the real service's limit is far lower).
  static constexpr size_t kMaxBytes = size_t{1} << 20;
  explicit StandInRemoteConfig(std::filesystem::path file = {}) : file_(std::move(file)) {}
  float delaySeconds = 1.5f;

  void FetchAndActivate(std::function<void(RemoteFetchStatus)> done) override;

  // Tests: remote values held in memory instead of a file.
  void SetRemoteValues(const nlohmann::json& values);
  const std::filesystem::path& file() const { return file_; }

 private:
  RemoteFetchStatus Fetch();
  std::filesystem::path file_;
  std::optional<nlohmann::json> inMemory_;
};

}  // namespace pm
