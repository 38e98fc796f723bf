#include "publisher/OrvoUtils.h"

#include <chrono>
#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/Services.h"

namespace {

constexpr int64_t kMinutesInADay = 1440;
constexpr const char* kFirstLoginTime = "FirstLoginTime";

pm::Prefs* Store() { return pm::Services::Get().prefs.get(); }
std::string Prefixed(const std::string& key) { return OrvoUtils::ORVO_PREFIX + key; }

// Wall-clock seconds now (UTC plus the local offset): what a stored local date-time is compared with.
int64_t LocalSeconds() {
  const pm::Clock* clock = pm::Services::Get().clock.get();
  return clock ? clock->UtcNowSeconds() + clock->LocalOffsetSeconds() : 0;
}

int64_t SecondsOf(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  using namespace std::chrono;
  sys_days date{year{y} / month{mo} / day{d}};
  return duration_cast<seconds>(date.time_since_epoch()).count() + h * 3600 + mi * 60 + s;
}

}  // namespace

int OrvoUtils::GetPlayerPrefsIntByKey(const std::string& key, int defaultValue) {
  pm::Prefs* p = Store();
  return p ? p->GetInt(Prefixed(key), defaultValue) : defaultValue;
}

std::string OrvoUtils::GetPlayerPrefsStringByKey(const std::string& key, const std::string& defaultValue) {
  pm::Prefs* p = Store();
  return p ? p->GetString(Prefixed(key), defaultValue) : defaultValue;
}

void OrvoUtils::SavePlayerPrefsIntByKeyValue(const std::string& key, int value) {
  if (pm::Prefs* p = Store()) {
    p->SetInt(Prefixed(key), value);
    p->Save();
  }
}

void OrvoUtils::SavePlayerPrefsStringByKeyValue(const std::string& key, const std::string& value) {
  if (pm::Prefs* p = Store()) {
    p->SetString(Prefixed(key), value);
    p->Save();
  }
}

bool OrvoUtils::IfFirstCheckPlayerPrefs(const std::string& key) {
  int seen = GetPlayerPrefsIntByKey(key, 0);
  SavePlayerPrefsIntByKeyValue(key, 1);
  return seen == 0;
}

void OrvoUtils::SaveCurrTime2PlayerPrefs(const std::string& key) {
  using namespace std::chrono;
  int64_t now = LocalSeconds();
  sys_days date = floor<days>(sys_seconds{seconds{now}});
  year_month_day ymd{date};
  int64_t inDay = now - duration_cast<seconds>(date.time_since_epoch()).count();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(inDay / 3600),
                static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
  SavePlayerPrefsStringByKeyValue(key, text);
}

int64_t OrvoUtils::GetDateTimeFromPlayerPrefs(const std::string& key) {
  std::string text = GetPlayerPrefsStringByKey(key, "");
  int y = 0, h = 0, mi = 0, s = 0;
  unsigned mo = 0, d = 0;
  char end = 0;
  bool read = std::sscanf(text.c_str(), "%4d-%2u-%2uT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &end) == 6;
  bool valid = read &&
               std::chrono::year_month_day{std::chrono::year{y} / std::chrono::month{mo} / std::chrono::day{d}}.ok() &&
               h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60;
  if (!valid) {
    if (!text.empty()) pm::Log::Error("[OrvoUtils] \"", key, "\" holds no date-time: \"", text, "\"");
    return SecondsOf(1990, 1, 1, 0, 0, 0);
  }
  return SecondsOf(y, mo, d, h, mi, s);
}

bool OrvoUtils::isNewUser() {
  if (GetPlayerPrefsStringByKey(kFirstLoginTime, "").empty()) {
    pm::Log::Info("存的值为空，为新用户");
    return true;
  }
  bool isNew = (LocalSeconds() - GetDateTimeFromPlayerPrefs(kFirstLoginTime)) / 60 < kMinutesInADay;
  pm::Log::Info(isNew ? "是新用户" : "不是新用户了");
  return isNew;
}
