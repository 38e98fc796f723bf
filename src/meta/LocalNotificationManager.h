#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameTerms.h"
#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/services/Reminders.h"

// The reminder schedule: whenever the game leaves the foreground it works out
// seven reminders (tomorrow, then days 3 to 8 in the evening) with a text
// drawn from the day's group, and hands them to the platform's reminder
// service; coming back clears them. One per process, on the kept scene.
class LocalNotificationManager : public pm::Component {
 public:
  static constexpr int MorrowHourNum = 22, MorrowMinuteNum = 0;
  static constexpr int Day357HourNum = 19, Day357MinuteNum = 10;
  static constexpr int Day468HourNum = 20, Day468MinuteNum = 5;
  // The text groups' terms: tomorrow, days 3/5/7, days 4/6/8 (alternatives split by "|||").
  static constexpr const char* kGroupTerms[] = {GameTerms::notifyTomorrow, GameTerms::notifyDays357,
                                                GameTerms::notifyDays468};

  // The one of the current engine, made on the kept scene if there is none.
  static LocalNotificationManager& Get();
  // The one of the current engine, or null.
  static LocalNotificationManager* Existing();

  void Init() {}
  void RegisterLocalNotification();
  void ClearAllLocalNotifications();
  // The seven reminders from the device's local time now.
  void LocalAddCommonLocalNotifications();
  // One reminder at `localSeconds` (local time, seconds since 1970 as the
  // player's clock reads them).
  void AddLocalNotification(const std::string& _pushInfo, int64_t localSeconds);
  // A text of group 0, 1 or 2 in the device's language; "" for another group.
  std::string getRandomString(int _indexFlg) const;
  bool isChinese() const;
  // "yyyy-MM-dd HH:mm:ss" of local seconds.
  static std::string FormatLocal(int64_t localSeconds);

  // What was worked out last (empty before the first time the game left the foreground).
  const std::vector<pm::Reminder>& schedule() const { return schedule_; }
  bool computed() const { return computed_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnFocus(bool focused);
  std::vector<pm::Reminder> schedule_;
  bool computed_ = false;
  pm::Delegate<bool>::Id focusId_ = 0;
};
