/*
 * Gives the publisher layer its small shared services: prefixed preferences, date-times stored as
 * text, new-player checks, once-only events and links to web pages. Preference access goes through
 * Store and Key, and the date and milestone methods are built on those getters and setters. The
 * milestones combine stored flags with thresholds read through FirebaseTool and the first-day fact
 * held by OrvoUtilsInner, which has to be set before they are asked for.
 */
#include "publisher/OrvoUtils.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/services/Calendar.h"
#include "platform/services/Prefs.h"
#include "platform/services/Services.h"
#include "publisher/FirebaseTool.h"
#include "publisher/OrvoAnalyticsManager.h"
#include "publisher/OrvoInnerParamKey.h"
#include "publisher/OrvoUtilsInner.h"

namespace {
pm::Prefs* Store() { return pm::Services::Get().prefs.get(); }
std::string Key(const std::string& key) { return OrvoUtils::ORVO_PREFIX + key; }

int OnlineInt(OrvoInnerParamKey k) { return FirebaseTool::Instance().GetInt(std::string(OrvoInnerParamKeyName(k)), 0); }

// An address from config/Publisher ("" when there is none).
std::string Link(const char* field) {
  const char* kSettings = "config/Publisher";
  if (!pm::Resources::Exists(kSettings)) return "";
  const nlohmann::json* j = pm::Resources::LoadJson(kSettings);
  // A missing file, a missing field or a value that is not text all end as an empty address, which
  // Open then reports.
  if (!j || !j->is_object() || !j->contains(field) || !(*j)[field].is_string()) return "";
  return (*j)[field].get<std::string>();
}

void Open(const char* field) {
  std::string url = Link(field);
  auto* links = pm::Services::Get().externalLinks.get();
  if (url.empty() || !links || !links->Open(url))
    pm::Log::Error("[OrvoUtils] the page ", field, " of config/Publisher cannot be opened");
}

// 24 hours in minutes.
constexpr int64_t kNewUserMinutes = 1440;
}  // namespace

int64_t OrvoUtils::UtcNow() {
  auto* clock = pm::Services::Get().clock.get();
  // Without a clock service the time reads as 0, and the offset below does the same.
  return clock ? clock->UtcNowSeconds() : 0;
}

int64_t OrvoUtils::LocalOffset() {
  auto* clock = pm::Services::Get().clock.get();
  return clock ? clock->LocalOffsetSeconds() : 0;
}

int OrvoUtils::GetPlayerPrefsIntByKey(const std::string& key, int defaultValue) {
  auto* p = Store();
  // Without a preferences service reads answer the caller's default, and the setters below do
  // nothing.
  return p ? p->GetInt(Key(key), defaultValue) : defaultValue;
}

std::string OrvoUtils::GetPlayerPrefsStringByKey(const std::string& key, const std::string& defaultValue) {
  auto* p = Store();
  return p ? p->GetString(Key(key), defaultValue) : defaultValue;
}

void OrvoUtils::SavePlayerPrefsIntByKeyValue(const std::string& key, int value) {
  if (auto* p = Store()) {
    p->SetInt(Key(key), value);
    p->Save();
  }
}

void OrvoUtils::SavePlayerPrefsStringByKeyValue(const std::string& key, const std::string& value) {
  if (auto* p = Store()) {
    p->SetString(Key(key), value);
    p->Save();
  }
}

bool OrvoUtils::IfFirstCheckPlayerPrefs(const std::string& key) {
  // The old value has to be read before the flag is written, or no call would ever see 0. The
  // question itself uses up the first time, so ask only when ready to act on a true answer.
  int was = GetPlayerPrefsIntByKey(key, 0);
  SavePlayerPrefsIntByKeyValue(key, 1);
  return was == 0;
}

std::string OrvoUtils::NowText() { return pm::FormatDateTime(UtcNow(), LocalOffset()); }

void OrvoUtils::SaveCurrTime2PlayerPrefs(const std::string& key) { SavePlayerPrefsStringByKeyValue(key, NowText()); }

void OrvoUtils::SaveCurrTime2PlayerPrefsWithStringDate(const std::string& key, const std::string& text) {
  SavePlayerPrefsStringByKeyValue(key, text);
}

int64_t OrvoUtils::GetDateTimeFromPlayerPrefs(const std::string& key) {
  std::string text = GetPlayerPrefsStringByKey(key, "");
  if (!text.empty()) {
    // The offset inside the text fixes the instant, so a later change of the device's zone does
    // not move it.
    if (auto t = pm::ParseDateTime(text)) return *t;
    pm::Log::Error("[OrvoUtils] ", key, " holds \"", text, "\", not a date-time; read as 1990-01-01");
  }
  // The offset is subtracted to turn local midnight into UTC: at +3600 the result lies 3600
  // seconds before midnight UTC.
  return pm::DaysFromCivil({1990, 1, 1}) * 86400 - LocalOffset();
}

std::string OrvoUtils::GetTodayDataStr() { return pm::FormatDate(pm::DateAt(UtcNow(), LocalOffset())); }

bool OrvoUtils::isNewUser() {
  // Tested before the date is read, because an empty value would otherwise read as 1990 and make a
  // new player look old.
  if (GetPlayerPrefsStringByKey("FirstLoginTime", "").empty()) {
    pm::Log::Info("存的值为空，为新用户");
    return true;
  }
  // Whole minutes, rounded down: 86399 seconds give 1439 and still count as new, 86400 give 1440
  // and do not.
  int64_t minutes = (UtcNow() - GetDateTimeFromPlayerPrefs("FirstLoginTime")) / 60;
  bool fresh = minutes < kNewUserMinutes;
  pm::Log::Info(fresh ? "是新用户" : "不是新用户了");
  return fresh;
}

bool OrvoUtils::IsCN() {
  const auto* loc = pm::Services::Get().localization.get();
  return loc && loc->deviceLanguage == pm::Language::Chinese;
}

bool OrvoUtils::FloatEqual(float a, float b) { return std::fabs(a - b) < 1e-6f; }
// An absolute tolerance, so 1.0 and 1.0000005 are equal; for large values it comes close to an
// exact comparison.
bool OrvoUtils::equalDouble(double a, double b) { return std::fabs(a - b) < 1e-6; }

void OrvoUtils::OpenPrivacyURL() { Open("privacyURL"); }
void OrvoUtils::OpenUserPolicy() { Open("userPolicyURL"); }
void OrvoUtils::OpenReviewURL() { Open("reviewURL"); }
void OrvoUtils::OpenMoreGames() { Open("moreGamesURL"); }
void OrvoUtils::OpenSystemReviewPop() { pm::Log::Info("游戏内跳出评价"); }

void OrvoUtils::InitTenjinFirst() {
  if (IfFirstCheckPlayerPrefs("HasInitTenjinFirst")) OrvoAnalyticsManager::InitTenjinInner();
}

void OrvoUtils::CheckPassLvAndAdEvent(int levelNumber, bool withAdCheck) {
  // This reads the flag that Check2DaysLogin sets at start-up; before that it is false and nothing
  // is logged.
  if (!OrvoUtilsInner::isFirstDayLogin()) return;
  // Leaving here keeps the once-only flag unspent, so a later level can still reach the milestone.
  if (levelNumber < OnlineInt(OrvoInnerParamKey::NewUserPassXLevel)) return;
  if (IfFirstCheckPlayerPrefs("PassLv_Log")) {
    OrvoAnalyticsManager::LogEvent(OrvoLogType::Tenjin, "new_user_pass_level");
    OrvoAnalyticsManager::LogEventByUmeng("new_user_pass_level");
    FirebaseTool::Instance().LogEvent("new_user_pass_level");
  }
  // Outside the once-only block on purpose of reach: the advert count may be met at a later level
  // than the one that logged the pass milestone.
  if (withAdCheck) CheckAdCount();
}

// Adds the stored rewarded and interstitial counts, so 3 and 2 meet a threshold of 5. The login
// day is not tested here; CheckPassLvAndAdEvent does that before calling.
void OrvoUtils::CheckAdCount() {
  int shown = GetPlayerPrefsIntByKey("VideoShowCount", 0) + GetPlayerPrefsIntByKey("IntersitialShowCount", 0);
  if (shown < OnlineInt(OrvoInnerParamKey::NewUserAdsCount)) return;
  if (IfFirstCheckPlayerPrefs("PassLv&AdCount_Log")) {
    OrvoAnalyticsManager::LogEvent(OrvoLogType::Tenjin, "Passlevel&Count_Video");
    OrvoAnalyticsManager::LogEventByUmeng("Passlevel&Count_Video");
    FirebaseTool::Instance().LogEvent("Passlevel&Count_Video");
  }
}

void OrvoUtils::LogFirstEvent(int logType, const std::string& eventKey) {
  if (IfFirstCheckPlayerPrefs(eventKey)) OrvoAnalyticsManager::LogEvent(logType, eventKey);
}
