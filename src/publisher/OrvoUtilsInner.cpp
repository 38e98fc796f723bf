#include "publisher/OrvoUtilsInner.h"

#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/services/Calendar.h"
#include "publisher/OrvoAnalyticsManager.h"
#include "publisher/OrvoUtils.h"

namespace {
struct State {
  bool isFirstDayLogin = false;
};
pm::ProcessLocal<State> g_state;

pm::CivilDate Today() { return pm::DateAt(OrvoUtils::UtcNow(), OrvoUtils::LocalOffset()); }

// Login days are kept under their whole date, so the day before the 1st of
// a month (or of a year) is the last day of the one before.
std::string DayKey(pm::CivilDate d) { return pm::FormatDate(d); }

// The first login's local date, when one is stored.
bool FirstLoginDate(pm::CivilDate& out) {
  std::string text = OrvoUtils::GetPlayerPrefsStringByKey("FirstLoginTime", "");
  if (text.empty()) return false;
  // Both dates in today's time zone, so a move across zones does not split a day.
  auto utc = pm::ParseDateTime(text);
  if (!utc) return false;
  out = pm::DateAt(*utc, OrvoUtils::LocalOffset());
  return true;
}
}  // namespace

bool OrvoUtilsInner::isFirstDayLogin() { return g_state->isFirstDayLogin; }

void OrvoUtilsInner::Check2DaysLogin() {
  pm::CivilDate today = Today();
  pm::CivilDate first;
  // No first login stored yet: this start-up is the first login.
  g_state->isFirstDayLogin = !FirstLoginDate(first) || first == today;

  int count = OrvoUtils::GetPlayerPrefsIntByKey("OrvoLoginCount", 0);
  if (count == 2) {
    pm::Log::Info("已经符合条件上报过了，不进行后续判断");
  } else {
    std::string todayKey = DayKey(today);
    pm::Log::Info("todayKey : ", todayKey);
    if (OrvoUtils::GetPlayerPrefsIntByKey(todayKey, 0) == 0) {
      pm::Log::Info("今天为首次登陆");
      OrvoUtils::SavePlayerPrefsIntByKeyValue(todayKey, 1);
      std::string lastDay = DayKey(pm::CivilFromDays(pm::DaysFromCivil(today) - 1));
      pm::Log::Info("lastDay : ", lastDay);
      if (count == 1 && OrvoUtils::GetPlayerPrefsIntByKey(lastDay, 0) == 1) {
        pm::Log::Info("次日启动：之前没有上报过，符合条件。可以上报");
        OrvoAnalyticsManager::LogEvent(OrvoLogType::Tenjin, "next_day_login");
      }
      pm::Log::Info("本地保存登陆天数+1");
      OrvoUtils::SavePlayerPrefsIntByKeyValue("OrvoLoginCount", count + 1);
    }
  }
  pm::Log::Info(g_state->isFirstDayLogin ? "是第一天登录" : "不 是第一天登录");
}

void OrvoUtilsInner::SaveFirstLoginTime() {
  int flag = OrvoUtils::GetPlayerPrefsIntByKey("FirstLoginFlag", 0);
  OrvoUtils::SavePlayerPrefsIntByKeyValue("FirstLoginFlag", 1);
  if (flag == 0) OrvoUtils::SaveCurrTime2PlayerPrefs("FirstLoginTime");
}
