#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/CappedFile.h"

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

// One JSON line per event: {"service": ..., "event": ..., "params": {...}},
// kept under `limit` bytes: older lines move to "<stem>.prev<ext>".
class FileAnalyticsSink : public AnalyticsSink {
 public:
  static constexpr size_t kFileLimit = size_t{1} << 20;
  explicit FileAnalyticsSink(std::filesystem::path file, size_t limit = kFileLimit) : file_(std::move(file), limit) {}
  void Send(const std::string& service, const std::string& event, const nlohmann::json& params) override;
  const std::filesystem::path& file() const { return file_.path(); }

 private:
  CappedFile file_;
  std::string line_;
  bool reportedFailure_ = false;
};

}  // namespace pm
