/*
 * Appends each event to a local file as one line of JSON, opening the file anew per call.
 */
#include "platform/services/Analytics.h"

#include <fstream>

#include "platform/engine/Log.h"

namespace pm {

void FileAnalyticsSink::Send(const std::string& service, const std::string& event, const nlohmann::json& params) {
  nlohmann::json line = {{"service", service}, {"event", event}, {"params", params}};
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  if (out) out << line.dump() << "\n";
  // Only the first failure is logged, however many follow.
  if (!out && !reportedFailure_) {
    reportedFailure_ = true;
    Log::Error("Analytics: cannot append to ", file_.string());
  }
}

}  // namespace pm
