#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/CappedFile.h"

namespace pm {

// Where analytics events go: a local file (or memory in tests) and, when one
// is set, an analytics collector on the network (CollectorAnalyticsSink).
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  // `service` names the outside service the event is meant for.
  virtual void Send(const std::string& service, const std::string& event, const nlohmann::json& params) = 0;
  // The main loop runs: work left waiting by an earlier run may go on.
  virtual void Start() {}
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

// Every event to each sink, in the order they were added.
class AnalyticsFanOut : public AnalyticsSink {
 public:
  void Add(std::unique_ptr<AnalyticsSink> sink) { sinks_.push_back(std::move(sink)); }
  void Send(const std::string& service, const std::string& event, const nlohmann::json& params) override {
    for (auto& s : sinks_) s->Send(service, event, params);
  }
  void Start() override {
    for (auto& s : sinks_) s->Start();
  }
  // The first sink of type T (tests, the runner).
  template <class T>
  T* Find() const {
    for (auto& s : sinks_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

 private:
  std::vector<std::unique_ptr<AnalyticsSink>> sinks_;
};

}  // namespace pm
