#pragma once
#include <cstdint>
#include <string>

// The publisher layer's helpers over the preferences store. Its keys are
// stored with the prefix "Orvo_" ("VideoShowCount" lives under
// "Orvo_VideoShowCount"); every write reaches storage at once.
class OrvoUtils {
 public:
  static constexpr const char* ORVO_PREFIX = "Orvo_";

  static int GetPlayerPrefsIntByKey(const std::string& key, int defaultValue = 0);
  static std::string GetPlayerPrefsStringByKey(const std::string& key, const std::string& defaultValue = "");
  static void SavePlayerPrefsIntByKeyValue(const std::string& key, int value);
  static void SavePlayerPrefsStringByKeyValue(const std::string& key, const std::string& value);
  // True only the first time it is asked for `key`.
  static bool IfFirstCheckPlayerPrefs(const std::string& key);
  // The local date-time now, as "yyyy-MM-ddTHH:mm:ss".
  static void SaveCurrTime2PlayerPrefs(const std::string& key);
  // The stored local date-time as Unix seconds of that wall time; an empty
  // or unreadable value is 1990-01-01 00:00:00.
  static int64_t GetDateTimeFromPlayerPrefs(const std::string& key);
  // Less than a day (1440 minutes) since the first login, or no first login stored yet.
  static bool isNewUser();
};
