#pragma once
#include <string>
#include <utility>
#include <vector>

// The publisher layer's event router: named events to the design-event
// analytics service, the attribution service and the event-counting service.
// Events never leave the device here: they go to the analytics sink, one
// line per event naming its service ("ga", "tenjin", "umeng").
class OrvoAnalyticsManager {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;
  static constexpr const char* kDesignService = "ga";
  static constexpr const char* kAttributionService = "tenjin";
  static constexpr const char* kCountingService = "umeng";

  // `logType` is OrvoLogType bits; nothing for an empty name.
  static void LogEvent(int logType, const std::string& eventName, const std::string& label);
  // Event-counting events: bare, or with text parameters (an empty list sends the bare event).
  static void LogEventByUmeng(const std::string& eventSort);
  static void LogEventByUmeng(const std::string& eventSort, const Params& map);
  // "ad_button_show" with "ad_position" = adShow; nothing for an empty one.
  static void LogEventByUmengAdShow(const std::string& adShow);
};
