/*
 * Appends each event to a capped local file, logging only the first failed append.
 */
#include "platform/services/Analytics.h"

#include "platform/engine/Log.h"

namespace pm {

void FileAnalyticsSink::Send(const std::string& service, const std::string& event, const nlohmann::json& params) {
  nlohmann::json line = {{"service", service}, {"event", event}, {"params", params}};
  // Unindented dump escapes line breaks inside strings, so an event stays on one line.
  line_ = line.dump();
  line_ += '\n';
  if (!file_.Append(line_) && !reportedFailure_) {
    reportedFailure_ = true;
    Log::Error("Analytics: cannot append to ", file_.path().string(), " (events are dropped until it can)");
  }
}

}  // namespace pm
