#pragma once
#include <string>
#include <utility>
#include <vector>

#include "publisher/OrvoLogType.h"

// The publisher's event router: design events, attribution events and the
// event-counting service's events, each sent to the analytics sink under the
// service's name (kGameAnalytics, kTenjin, kUmeng; the remote-configuration
// service's own analytics go through FirebaseTool as kFirebase).
class OrvoAnalyticsManager {
 public:
  static constexpr const char* kGameAnalytics = "GameAnalytics";
  static constexpr const char* kTenjin = "Tenjin";
  static constexpr const char* kUmeng = "Umeng";
  static constexpr const char* kFirebase = "Firebase";
  using Params = std::vector<std::pair<std::string, std::string>>;

  // Start-up of the analytics side: the services, then the login facts
  // (next-day login, first login time); events left unsent by an earlier run go on.
  static void Init();
  static void InitTenjin() { InitTenjinInner(); }
  static void InitTenjinInner();

  // To the design-event service ("event:" + name, "_" + label when there is
  // one) and/or the attribution service (name + label), as `logType`'s flags say.
  static void LogEvent(int logType, const std::string& eventName, const std::string& label = "");
  // Event-counting events. The map form sends the bare event for an empty
  // map and nothing for an empty name; the key forms send nothing when any
  // text is empty.
  static void LogEventByUmeng(const std::string& eventSort);
  static void LogEventByUmeng(const std::string& eventSort, const Params& map);
  static void LogEventByUmeng(const std::string& eventSort, const std::string& key, const std::string& value);
  static void LogEventByUmeng(const std::string& eventSort, const std::string& key01, const std::string& value01,
                              const std::string& key02, const std::string& value02);
  // "ad_button_show" {"ad_position": adShow}; nothing for an empty placement.
  static void LogEventByUmengAdShow(const std::string& adShow);
};
