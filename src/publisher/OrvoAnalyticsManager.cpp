#include "publisher/OrvoAnalyticsManager.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Services.h"
#include "publisher/OrvoLogType.h"

namespace {
void Send(const char* service, const std::string& event, const OrvoAnalyticsManager::Params& params) {
  auto* sink = pm::Services::Get().analytics.get();
  if (!sink) return;
  nlohmann::json p = nlohmann::json::object();
  for (const auto& [key, value] : params) p[key] = value;
  sink->Send(service, event, p);
}
}  // namespace

void OrvoAnalyticsManager::LogEvent(int logType, const std::string& eventName, const std::string& label) {
  pm::Log::Info("[OrvoAnalyticsManager] LogEvent, logType : ", logType, " , eventName ", eventName, " label:", label);
  if (eventName.empty()) return;
  if (logType & OrvoLogType::GA) Send(kDesignService, "event:" + eventName + (label.empty() ? "" : "_" + label), {});
  if (logType & OrvoLogType::Tenjin) {
    Send(kAttributionService, eventName + label, {});
    pm::Log::Info("Orvo LogEventWithLabel Tenjin: ", eventName, " label:", label);
  }
}

void OrvoAnalyticsManager::LogEventByUmeng(const std::string& eventSort) {
  pm::Log::Info("Orvo LogEventByUmeng _eventSort : ", eventSort);
  if (eventSort.empty()) return;
  Send(kCountingService, eventSort, {});
}

void OrvoAnalyticsManager::LogEventByUmeng(const std::string& eventSort, const Params& map) {
  std::string line = "UMENG LOG _eventSort : " + eventSort + " -> ";
  for (const auto& [key, value] : map) line += " (Key = " + key + ", Value = " + value + " ) , ";
  pm::Log::Info(line);
  if (eventSort.empty()) {
    pm::Log::Error("UMENG Event Sort is Empty!");
    return;
  }
  Send(kCountingService, eventSort, map);
}

void OrvoAnalyticsManager::LogEventByUmengAdShow(const std::string& adShow) {
  if (!adShow.empty()) LogEventByUmeng("ad_button_show", {{"ad_position", adShow}});
}
