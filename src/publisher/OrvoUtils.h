#pragma once
#include <cstdint>
#include <string>

#include "publisher/OrvoLogType.h"

// The publisher layer's helpers: its own preferences (every key stored with
// the prefix "Orvo_"), dates kept in them (ISO 8601 texts of local time with
// its offset), the new-player facts and milestones, and the policy pages.
class OrvoUtils {
 public:
  static constexpr const char* ORVO_PREFIX = "Orvo_";

  static int GetPlayerPrefsIntByKey(const std::string& key, int defaultValue = 0);
  static std::string GetPlayerPrefsStringByKey(const std::string& key, const std::string& defaultValue = "");
  // Write "Orvo_" + key and put the preferences on storage at once.
  static void SavePlayerPrefsIntByKeyValue(const std::string& key, int value);
  static void SavePlayerPrefsStringByKeyValue(const std::string& key, const std::string& value);
  // True only the first time it is asked for `key` (ever, on this device).
  static bool IfFirstCheckPlayerPrefs(const std::string& key);

  // Local date-time now, as "2026-01-31T09:05:00+01:00".
  static std::string NowText();
  static void SaveCurrTime2PlayerPrefs(const std::string& key);
  static void SaveCurrTime2PlayerPrefsWithStringDate(const std::string& key, const std::string& text);
  // The stored date-time as UTC seconds; an empty (or unreadable, logged)
  // value reads as 1990-01-01 00:00:00 local time.
  static int64_t GetDateTimeFromPlayerPrefs(const std::string& key);
  // Today's local date, "yyyy-MM-dd".
  static std::string GetTodayDataStr();
  // Less than 1440 minutes since the first login (or none recorded yet).
  static bool isNewUser();
  // The system's language is Chinese (Localization::deviceLanguage).
  static bool IsCN();
  static bool FloatEqual(float a, float b);
  static bool equalDouble(double a, double b);

  // The policy pages, the store's review page and the developer's other
  // games (addresses from config/Publisher).
  static void OpenPrivacyURL();
  static void OpenUserPolicy();
  static void OpenReviewURL();
  static void OpenMoreGames();
  static void OpenSystemReviewPop();

  // Connects the attribution service once per install.
  static void InitTenjinFirst();
  // New-player milestones, when a level ends in success: on the first login
  // day, at level NewUserPassXLevel or later, "new_user_pass_level" once
  // ever; with `withAdCheck`, also the advert-count milestone.
  static void CheckPassLvAndAdEvent(int levelNumber, bool withAdCheck);
  // "Passlevel&Count_Video" once ever, when the first-day adverts reach NewUserAdsCount.
  static void CheckAdCount();
  // Logs `eventKey` through OrvoAnalyticsManager::LogEvent the first time that key is seen only.
  static void LogFirstEvent(int logType, const std::string& eventKey);

  // Local time now (the device clock and its offset).
  static int64_t UtcNow();
  static int64_t LocalOffset();
};
