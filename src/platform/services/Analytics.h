#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pm {

// Where analytics events go. Events never leave the device: the stand-ins
// append them to a local file or keep them in memory.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  // `service` names the outside service the event is meant for.
  virtual void Send(const std::string& service, const std::string& event, const nlohmann::json& params) = 0;
};

class MemoryAnalyticsSink : public AnalyticsSink {
 public:
  struct Event {
    std::string service, event;
    nlohmann::json params;
  };
  void Send(const std::string& service, const std::string& event, const nlohmann::json& params) override {
    events.push_back({service, event, params});
  }
  std::vector<Event> events;
};

// One JSON line per event: {"service": ..., "event": ..., "params": {...}}.
class FileAnalyticsSink : public AnalyticsSink {
 public:
  explicit FileAnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {}
  void Send(const std::string& service, const std::string& event, const nlohmann::json& params) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  bool reportedFailure_ = false;
};

}  // namespace pm
