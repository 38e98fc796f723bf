/*
 * Works out reminders when the game loses focus and clears the service's list on each change of
 * focus. Awake subscribes to the focus event, and OnDestroy unsubscribes with the id kept from
 * there. OnFocus leads to LocalAddCommonLocalNotifications, which fills the schedule through
 * AddLocalNotification; that keeps a copy for schedule() and passes the reminder on to the
 * service. Times are reckoned in local seconds and turned into UTC when a Reminder is made.
 */
#include "meta/LocalNotificationManager.h"

#include <chrono>
#include <cstdio>

#include "platform/engine/EngineSingleton.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/services/AppFocus.h"
#include "platform/services/Services.h"

namespace {
constexpr int64_t kDay = 86400;
// Seconds since midnight: At(19, 10) is 68400 + 600 = 69000.
constexpr int64_t At(int hour, int minute) { return hour * 3600 + minute * 60; }
}  // namespace

LocalNotificationManager& LocalNotificationManager::Get() {
  return pm::EngineSingleton<LocalNotificationManager>::GetOrCreate("LocalNotificationManager");
}

LocalNotificationManager* LocalNotificationManager::Existing() {
  return pm::EngineSingleton<LocalNotificationManager>::Get();
}

void LocalNotificationManager::Awake() {
  // An instance that is already set isn't replaced.
  if (!pm::EngineSingleton<LocalNotificationManager>::Get()) pm::EngineSingleton<LocalNotificationManager>::Set(this);
  auto me = pm::Handle<LocalNotificationManager>::From(this);
  focusId_ = pm::AppFocus::changed().Add([me](bool focused) {
    if (LocalNotificationManager* m = me.get()) m->OnFocus(focused);
  });
}

void LocalNotificationManager::Start() { RegisterLocalNotification(); }

void LocalNotificationManager::OnDestroy() { pm::AppFocus::changed().Remove(focusId_); }

void LocalNotificationManager::OnFocus(bool focused) {
  // Done on losing focus too, so reminders from an earlier time away don't pile up in the service.
  // schedule_ is left alone here and can still be read after the player comes back.
  ClearAllLocalNotifications();
  if (!focused) LocalAddCommonLocalNotifications();
}

void LocalNotificationManager::RegisterLocalNotification() { pm::Log::Info("register apns first"); }

void LocalNotificationManager::ClearAllLocalNotifications() {
  pm::Log::Info("Clear all local notifications");
  if (auto* r = pm::Services::Get().reminders.get()) r->ClearAll();
}

void LocalNotificationManager::LocalAddCommonLocalNotifications() {
  const pm::Clock* clock = pm::Services::Get().clock.get();
  // Without a clock the previous schedule and the computed flag stay as they were.
  if (!clock) return;
  const int64_t now = clock->UtcNowSeconds() + clock->LocalOffsetSeconds();
  const std::tm t = clock->LocalNow();
  // Local midnight of the current day: at 21:30:15 it is now - 77400 - 15.
  const int64_t today = now - At(t.tm_hour, t.tm_min) - t.tm_sec;
  schedule_.clear();
  computed_ = true;
  // Late at night or before six the tomorrow reminder waits for the evening.
  bool night = t.tm_hour < 6 || t.tm_hour > 22;
  // Left at 15:20, the game reminds at 15:20 tomorrow; left at 23:30, at 22:00 tomorrow.
  AddLocalNotification(getRandomString(0), night ? today + At(MorrowHourNum, MorrowMinuteNum) + kDay : now + kDay);
  // Today counts as day 1, so d = 2 is the third day: left on a Monday, the first of these comes
  // on Wednesday.
  for (int d : {2, 4, 6})
    AddLocalNotification(getRandomString(1), today + At(Day357HourNum, Day357MinuteNum) + d * kDay);
  for (int d : {3, 5, 7})
    AddLocalNotification(getRandomString(2), today + At(Day468HourNum, Day468MinuteNum) + d * kDay);
}

void LocalNotificationManager::AddLocalNotification(const std::string& _pushInfo, int64_t localSeconds) {
  const pm::Clock* clock = pm::Services::Get().clock.get();
  pm::Reminder r{localSeconds - (clock ? clock->LocalOffsetSeconds() : 0), FormatLocal(localSeconds), _pushInfo};
  pm::Log::Info("LocalNotificationManager: reminder at ", r.localTime, ": ", r.text);
  schedule_.push_back(r);
  if (auto* service = pm::Services::Get().reminders.get()) service->Add(r);
}

std::string LocalNotificationManager::FormatLocal(int64_t localSeconds) {
  int64_t days = localSeconds / kDay, secs = localSeconds % kDay;
  // Division rounds towards zero, so times before 1970 need this step: -1 gives day 0 and -1 s,
  // which becomes day -1 and 86399 s, or 23:59:59.
  if (secs < 0) {
    secs += kDay;
    --days;
  }
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(secs / 3600),
                static_cast<int>(secs % 3600 / 60), static_cast<int>(secs % 60));
  return buf;
}

bool LocalNotificationManager::isChinese() const {
  const auto* loc = pm::Services::Get().localization.get();
  return loc && loc->deviceLanguage == pm::Language::Chinese;
}

std::string LocalNotificationManager::getRandomString(int _indexFlg) const {
  if (_indexFlg < 0 || _indexFlg >= static_cast<int>(std::size(kGroupTerms))) return "";
  const auto* loc = pm::Services::Get().localization.get();
  if (!loc) return "";
  // A device in a language other than Chinese gets the English texts.
  const std::string& group =
      loc->Get(kGroupTerms[_indexFlg], isChinese() ? pm::Language::Chinese : pm::Language::English);
  std::vector<std::string> parts;
  // "a|||b" gives "a" and "b". Without a separator the whole text is the one part, so the draw
  // below always has something to choose from.
  for (size_t from = 0;;) {
    size_t at = group.find("|||", from);
    parts.push_back(group.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 3;
  }
  return parts[static_cast<size_t>(pm::Random::Range(0, static_cast<int>(parts.size())))];
}
