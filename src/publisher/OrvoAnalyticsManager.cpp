/*
 * Turns analytics calls into named events with JSON parameters and hands them to the process's one
 * analytics sink. Init runs the login helpers and then starts the sink. The calls that take keys
 * and values drop empty texts and then go through the map form, which builds the JSON object. A
 * call is logged before the map form or LogEvent drops it for an empty name, so the log can show
 * events that were not sent.
 */
#include "publisher/OrvoAnalyticsManager.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Services.h"
#include "publisher/OrvoUtilsInner.h"

namespace {
// Without a sink the event is dropped silently, so callers need no check of their own.
void Send(const char* service, const std::string& event, const nlohmann::json& params) {
  if (auto* sink = pm::Services::Get().analytics.get()) sink->Send(service, event, params);
}

constexpr const char* kChannel = "GooglePlay";
}  // namespace

void OrvoAnalyticsManager::Init() {
  pm::Log::Info("[OrvoAnalyticsManager] Init");
  // The services' keys are settings of the build and are never logged.
  pm::Log::Info("[OrvoAnalyticsManager] umeng: init, channel ", kChannel);
  pm::Log::Info("[OrvoAnalyticsManager] GA: init");
  InitTenjinInner();
  OrvoUtilsInner::Check2DaysLogin();
  OrvoUtilsInner::SaveFirstLoginTime();
  // Started last, once the login helpers above have run.
  if (auto* sink = pm::Services::Get().analytics.get()) sink->Start();
}

void OrvoAnalyticsManager::InitTenjinInner() { pm::Log::Info("[OrvoAnalyticsManager] init tenjin inner"); }

void OrvoAnalyticsManager::LogEvent(int logType, const std::string& eventName, const std::string& label) {
  // For the log only. Flags are tested bit by bit: 65 gives "GA, Tenjin", 1 gives "GA", and a
  // value with neither flag, such as 2, is printed as its number and sent nowhere.
  std::string typeName = (logType & OrvoLogType::GA) && (logType & OrvoLogType::Tenjin) ? "GA, Tenjin"
                         : (logType & OrvoLogType::GA)                                  ? "GA"
                         : (logType & OrvoLogType::Tenjin)                              ? "Tenjin"
                                                                                        : std::to_string(logType);
  pm::Log::Info("[OrvoAnalyticsManager] LogEvent, logType : ", typeName, " , eventName ", eventName, " label:", label);
  if (eventName.empty()) return;
  // The two services get different texts: name "level" with label "3" goes out as "event:level_3"
  // here and as "level3" below.
  if (logType & OrvoLogType::GA)
    Send(kGameAnalytics, "event:" + eventName + (label.empty() ? "" : "_" + label), nlohmann::json::object());
  if (logType & OrvoLogType::Tenjin) {
    Send(kTenjin, eventName + label, nlohmann::json::object());
    pm::Log::Info("Orvo LogEventWithLabel Tenjin: ", eventName, " label:", label);
  }
}

void OrvoAnalyticsManager::LogEventByUmeng(const std::string& eventSort) {
  pm::Log::Info("Orvo LogEventByUmeng _eventSort : ", eventSort);
  Send(kUmeng, eventSort, nlohmann::json::object());
}

void OrvoAnalyticsManager::LogEventByUmeng(const std::string& eventSort, const Params& map) {
  std::string line = "UMENG LOG _eventSort : " + eventSort + " -> ";
  for (const auto& [k, v] : map) line += " (Key = " + k + ", Value = " + v + " ) , ";
  pm::Log::Info(line);
  if (eventSort.empty()) {
    pm::Log::Error("UMENG Event Sort is Empty!");
    return;
  }
  nlohmann::json params = nlohmann::json::object();
  // A key that occurs twice in the map keeps its last value, though the log line above shows both.
  for (const auto& [k, v] : map) params[k] = v;
  Send(kUmeng, eventSort, params);
}

void OrvoAnalyticsManager::LogEventByUmeng(const std::string& eventSort, const std::string& key,
                                           const std::string& value) {
  if (eventSort.empty() || key.empty() || value.empty()) return;
  LogEventByUmeng(eventSort, Params{{key, value}});
}

void OrvoAnalyticsManager::LogEventByUmeng(const std::string& eventSort, const std::string& key01,
                                           const std::string& value01, const std::string& key02,
                                           const std::string& value02) {
  if (eventSort.empty() || key01.empty() || value01.empty() || key02.empty() || value02.empty()) return;
  LogEventByUmeng(eventSort, Params{{key01, value01}, {key02, value02}});
}

void OrvoAnalyticsManager::LogEventByUmengAdShow(const std::string& adShow) {
  if (!adShow.empty()) LogEventByUmeng("ad_button_show", "ad_position", adShow);
}
