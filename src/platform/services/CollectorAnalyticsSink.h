#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/Analytics.h"

namespace pm {

// Sends events to an analytics collector: POSTs of JSON batches
//   {"install": "<id>", "events": [{"seq": 1, "time": "2026-01-01T00:00:05Z",
//    "service": "Umeng", "event": "stage_start", "params": {...}}, ...]}
// in the order the events happened, one batch in flight at a time. Every
// event waits in a queue file in the save folder until the collector has
// taken it (2xx), so events of a run without network go out in a later run;
// a failed batch is sent again with growing pauses. `seq` counts the events
// of this install from 1, so a collector can drop one it has seen (a batch
// whose answer was lost is sent again). The queue keeps at most kMaxQueued
// events: beyond that the oldest are dropped (and logged).
class CollectorAnalyticsSink : public AnalyticsSink {
 public:
  static constexpr size_t kMaxQueued = 5000;
  static constexpr size_t kBatchSize = 50;
  static constexpr float kBatchDelay = 2;     // seconds from an event to its batch
  static constexpr float kFirstRetry = 2;     // seconds, doubled after each failure
  static constexpr float kLongestRetry = 60;  //
  static constexpr float kTimeoutSeconds = 10;
  static constexpr size_t kMaxQueueFileBytes = size_t{8} << 20;

  // `queueFile` is read now (events left by an earlier run).
  CollectorAnalyticsSink(std::string url, std::filesystem::path queueFile);
  ~CollectorAnalyticsSink() override;

  void Send(const std::string& service, const std::string& event, const nlohmann::json& params) override;
  void Start() override;

  const std::string& url() const { return url_; }
  const std::string& install() const { return install_; }
  size_t queued() const { return queue_.size(); }
  uint64_t dropped() const { return dropped_; }
  bool failing() const { return failing_; }

 private:
  void Load();
  void Append(const nlohmann::json& event);
  void Rewrite();
  void Schedule(float seconds);
  void SendBatch();
  void BatchDone(uint64_t lastSeq, size_t count, bool ok, const std::string& why);
  std::string HeaderLine() const;

  std::string url_;
  std::filesystem::path file_;
  std::string install_;
  uint64_t nextSeq_ = 1;
  std::deque<nlohmann::json> queue_;
  uint64_t dropped_ = 0;
  bool inFlight_ = false;
  uint64_t inFlightLoop_ = 0;
  bool failing_ = false;
  float retry_ = kFirstRetry;
  bool writeFailed_ = false;
  std::weak_ptr<int> ticket_;  // a batch is scheduled while this lives
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace pm
