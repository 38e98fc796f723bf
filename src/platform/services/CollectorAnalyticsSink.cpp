/*
 * Queues events in memory and in a file, and posts them to the collector in batches. Send numbers
 * and stores an event, then schedules a main-loop task that runs SendBatch; the answer reaches
 * BatchDone, which removes the accepted events or schedules another try after a longer pause.
 * Events leave the queue only when accepted or when it overflows. `ticket_` allows one scheduled
 * task, `inFlight_` one request, and `life_` tells late callbacks that the sink is gone.
 */
#include "platform/services/CollectorAnalyticsSink.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/services/Calendar.h"
#include "platform/services/Files.h"
#include "platform/services/MainLoop.h"
#include "platform/services/Reachability.h"
#include "platform/services/Services.h"
#include "platform/services/WebRequest.h"

namespace pm {

namespace {
std::string NewInstallId() {
  std::random_device rd;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", rd(), rd(), rd(), rd());
  return buf;
}

std::string Now() {
  // Without a clock, events are stamped 1970-01-01T00:00:00Z.
  auto* clock = Services::Get().clock.get();
  return FormatDateTime(clock ? clock->UtcNowSeconds() : 0, 0);
}
}  // namespace

CollectorAnalyticsSink::CollectorAnalyticsSink(std::string url, std::filesystem::path queueFile)
    : url_(std::move(url)), file_(std::move(queueFile)) {
  Load();
  // Made only when the file gave no id, so an install keeps its id across runs.
  if (install_.empty()) install_ = NewInstallId();
}

CollectorAnalyticsSink::~CollectorAnalyticsSink() = default;

// The queue file: a header line {"install": ..., "next": ...}, then one event a line.
void CollectorAnalyticsSink::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  auto size = std::filesystem::is_regular_file(file_, ec) ? std::filesystem::file_size(file_, ec) : 0;
  if (ec || size > kMaxQueueFileBytes || !std::filesystem::is_regular_file(file_)) {
    auto aside = KeepAside(file_, static_cast<long long>(std::time(nullptr)));
    Log::Error("Analytics: ", file_.string(), " cannot be used as the queue of unsent events; kept as ", aside.string(),
               ", those events are lost");
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  std::string line;
  size_t bad = 0;
  bool first = true;
  JsonLimits limits;
  limits.maxBytes = kMaxQueueFileBytes;
  limits.maxDepth = 8;
  // Each line is parsed on its own, so a line cut short costs one event, not the queue.
  while (std::getline(in, line)) {
    nlohmann::json v;
    std::string why;
    bool ok = !line.empty() && ParseJsonBounded(line, limits, v, why) && v.is_object();
    // A first line that is no valid header falls through and is still tried as an event.
    if (first) {
      first = false;
      if (ok && v.contains("install") && v["install"].is_string() && v.contains("next") &&
          v["next"].is_number_unsigned()) {
        install_ = v["install"].get<std::string>();
        nextSeq_ = std::max<uint64_t>(1, v["next"].get<uint64_t>());
        continue;
      }
    }
    if (ok && v.contains("seq") && v["seq"].is_number_unsigned() && v.contains("event")) {
      // Append leaves the header alone, so its `next` may lag behind the events: with next 5 and a
      // last event of 9, numbering goes on at 10.
      nextSeq_ = std::max(nextSeq_, v["seq"].get<uint64_t>() + 1);
      queue_.push_back(std::move(v));
    } else if (!line.empty()) {
      ++bad;
    }
  }
  if (bad) Log::Error("Analytics: ", bad, " unreadable lines in ", file_.string(), " are dropped");
  while (queue_.size() > kMaxQueued) {
    queue_.pop_front();
    ++dropped_;
  }
}

std::string CollectorAnalyticsSink::HeaderLine() const {
  return nlohmann::json{{"install", install_}, {"next", nextSeq_}}.dump() + "\n";
}

void CollectorAnalyticsSink::Append(const nlohmann::json& event) {
  std::error_code ec;
  // A new file needs its header first. Rewrite also writes the event itself, because Send queued
  // it before calling Append.
  if (!std::filesystem::exists(file_, ec)) {
    Rewrite();
    return;
  }
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  if (out) out << event.dump() << "\n";
  if (!out && !writeFailed_) {
    writeFailed_ = true;
    Log::Error("Analytics: cannot add to ", file_.string(), "; unsent events live only until the game ends");
  }
}

void CollectorAnalyticsSink::Rewrite() {
  // The header is written even for an empty queue; it alone then keeps the id and the numbering
  // for the next run.
  std::string text = HeaderLine();
  for (const auto& e : queue_) text += e.dump() + "\n";
  std::string why;
  if (!WriteFileAtomically(file_, text, &why, false) && !writeFailed_) {
    writeFailed_ = true;
    Log::Error("Analytics: cannot write ", file_.string(), ": ", why, "; unsent events live only until the game ends");
  }
}

void CollectorAnalyticsSink::Send(const std::string& service, const std::string& event, const nlohmann::json& params) {
  nlohmann::json e = {{"seq", nextSeq_++}, {"time", Now()}, {"service", service}, {"event", event}, {"params", params}};
  queue_.push_back(e);
  if (queue_.size() > kMaxQueued) {
    // Drop a tenth at once, so a long time offline rewrites the file now and then, not at every event.
    size_t drop = queue_.size() - kMaxQueued + kMaxQueued / 10;
    if (dropped_ == 0)
      Log::Warning("Analytics: more than ", kMaxQueued, " events wait for the collector; the oldest are dropped");
    // At 5001 events this drops 1 + 500, leaving 4500.
    for (size_t i = 0; i < drop; ++i) queue_.pop_front();
    dropped_ += drop;
    Rewrite();
  } else {
    Append(e);
  }
  // Events sent during the delay find a live ticket and join the same batch.
  Schedule(kBatchDelay);
}

void CollectorAnalyticsSink::Start() {
  if (!queue_.empty()) Schedule(0);
}

void CollectorAnalyticsSink::Schedule(float seconds) {
  // A batch sent from a loop that has ended (a restart) will never answer.
  if (inFlight_ && inFlightLoop_ != MainLoop::Current()) inFlight_ = false;
  // The posted task holds the only lasting reference to the ticket, so a task destroyed without
  // running frees the way for a new one.
  if (inFlight_ || !ticket_.expired() || !MainLoop::Current()) return;
  auto ticket = std::make_shared<int>(0);
  ticket_ = ticket;
  std::weak_ptr<int> alive = life_;
  MainLoop::Post(seconds, [this, alive, ticket] {
    if (alive.expired()) return;
    // Must come before SendBatch: the running task still holds the ticket, and a retry scheduled
    // from inside SendBatch would otherwise be ignored.
    ticket_.reset();
    SendBatch();
  });
}

void CollectorAnalyticsSink::SendBatch() {
  if (inFlight_ || queue_.empty()) return;
  auto* web = Services::Get().web.get();
  auto* reach = Services::Get().reachability.get();
  if (!web || (reach && reach->Get() == NetworkReachability::NotReachable)) {
    // Nothing was sent, but this takes the same path as a failed batch, so the pauses grow here
    // too.
    BatchDone(0, 0, false, web ? "no network" : "no web requests here");
    return;
  }
  size_t n = std::min(kBatchSize, queue_.size());
  nlohmann::json events = nlohmann::json::array();
  for (size_t i = 0; i < n; ++i) events.push_back(queue_[i]);
  // The batch is remembered by its last number, not its length: Send may drop old events while the
  // request is out, and removing `n` from the front would then lose unsent ones.
  uint64_t last = queue_[n - 1]["seq"].get<uint64_t>();
  WebRequest r;
  r.method = "POST";
  r.url = url_;
  r.headers = {{"Content-Type", "application/json; charset=utf-8"}};
  r.body = nlohmann::json{{"install", install_}, {"events", std::move(events)}}.dump();
  r.timeoutSeconds = kTimeoutSeconds;
  r.maxResponseBytes = 64 << 10;
  inFlight_ = true;
  inFlightLoop_ = MainLoop::Current();
  std::weak_ptr<int> alive = life_;
  web->Send(std::move(r), [this, alive, last, n](WebResponse resp) {
    // Checked before any member is touched, as the answer may outlive the sink.
    if (alive.expired()) return;
    BatchDone(last, n, resp.ok(), resp.Describe());
  });
}

void CollectorAnalyticsSink::BatchDone(uint64_t lastSeq, size_t count, bool ok, const std::string& why) {
  // Cleared first, since Schedule does nothing while a batch is in flight.
  inFlight_ = false;
  if (ok) {
    while (!queue_.empty() && queue_.front()["seq"].get<uint64_t>() <= lastSeq) queue_.pop_front();
    Rewrite();
    if (failing_) Log::Info("Analytics: the collector takes events again");
    failing_ = false;
    retry_ = kFirstRetry;
    // The backlog goes on without a pause after a success.
    if (!queue_.empty()) Schedule(0);
    return;
  }
  // Logged once per run of failures, until a batch succeeds.
  if (!failing_)
    Log::Warning("Analytics: ", UrlForLog(url_), " did not take ", count ? count : queue_.size(), " events (", why,
                 "); they wait and go again later");
  failing_ = true;
  // Pauses run 2, 4, 8, 16, 32, then 60 seconds, until a success resets them.
  float wait = retry_;
  retry_ = std::min(retry_ * 2, kLongestRetry);
  Schedule(wait);
}

}  // namespace pm
