/*
 * Checks what happens when the running game goes to the background and returns. A test sets the
 * device clock, then flips the app focus: losing it makes the notification manager work out seven
 * reminders and hand them to a recording service, and regaining it empties that service. The
 * manager keeps its own list after the return, so the two are read separately. Saving the record
 * and pausing the sound hang on the same focus change.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/SceneWorld.h"
#include "meta/LocalNotificationManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/engine/Log.h"
#include "platform/services/AppFocus.h"

namespace {

using nlohmann::json;

// Leaving the foreground on the real game scene, with the device clock set
// to a given local time.
class RemindersTest : public SceneWorld {
 protected:
  // 2026-01-01 is a Thursday; `local` seconds into the day, UTC+2.
  static constexpr int64_t kOffset = 2 * 3600;
  // The day starts at local midnight, two hours before UTC midnight, so the offset is subtracted:
  // At(10, 15) sets the clock to 08:15 UTC, which reads as 10:15 on the device.
  void At(int hour, int minute) {
    clock().Set(kNow + hour * 3600 + minute * 60 - kOffset);
    clock().SetLocalOffset(kOffset);
  }
  pm::RecordingReminders& service() { return static_cast<pm::RecordingReminders&>(*pm::Services::Get().reminders); }
  std::vector<std::string> Times() {
    std::vector<std::string> out;
    for (const auto& r : LocalNotificationManager::Get().schedule()) out.push_back(r.localTime);
    return out;
  }
  // Splits a localized term at each "|||" into the texts a reminder may use. A term without the
  // separator gives one entry, and equal texts collapse in the set, so a size check counts
  // distinct ones.
  std::set<std::string> Alternatives(const char* term, pm::Language l) {
    std::string group = pm::Services::Get().localization->Get(term, l);
    std::set<std::string> out;
    for (size_t from = 0;;) {
      size_t at = group.find("|||", from);
      out.insert(group.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos) return out;
      from = at + 3;
    }
  }
};

// Only the first reminder depends on the time of leaving: 10:15 and 22:59 are kept for the next
// day, while 23:30 and 5:59 become 22:00. The other six keep fixed hours.
TEST_F(RemindersTest, SevenRemindersFromTheLocalTimeTheGameIsLeftAt) {
  struct Case {
    int hour, minute;
    const char* tomorrow;
  } cases[] = {{23, 30, "2026-01-02 22:00:00"},
               {10, 15, "2026-01-02 10:15:00"},
               {5, 59, "2026-01-02 22:00:00"},
               {22, 59, "2026-01-02 22:59:00"}};
  pm::LogCapture log;
  StartGame();
  EXPECT_TRUE(log.Contains("register apns first"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tomorrow);
    At(c.hour, c.minute);
    pm::AppFocus::Set(false);
    EXPECT_EQ(Times(),
              (std::vector<std::string>{c.tomorrow, "2026-01-03 19:10:00", "2026-01-05 19:10:00", "2026-01-07 19:10:00",
                                        "2026-01-04 20:05:00", "2026-01-06 20:05:00", "2026-01-08 20:05:00"}));
    // Handed to the device's reminder service, at the right UTC second.
    ASSERT_EQ(service().scheduled.size(), 7u);
    // 19:10 local time two days on is 17:10 UTC on 3 January.
    EXPECT_EQ(service().scheduled[1].utcSeconds, kNow + 2 * 86400 + 19 * 3600 + 10 * 60 - kOffset);
    pm::AppFocus::Set(true);
    EXPECT_TRUE(service().scheduled.empty());  // back: cleared
  }
}

TEST_F(RemindersTest, TextsComeFromTheirGroupInTheDevicesLanguage) {
  StartGame();
  for (pm::Language language : {pm::Language::English, pm::Language::Chinese}) {
    SCOPED_TRACE(language == pm::Language::Chinese ? "zh" : "en");
    // Set before the focus is lost, because the texts are picked as the schedule is built. The
    // second round also shows that it is built anew each time.
    pm::Services::Get().localization->deviceLanguage = language;
    pm::AppFocus::Set(false);
    const auto& s = LocalNotificationManager::Get().schedule();
    ASSERT_EQ(s.size(), 7u);
    auto tomorrow = Alternatives("notifyTomorrow", language), odd = Alternatives("notifyDays357", language),
         even = Alternatives("notifyDays468", language);
    EXPECT_EQ(tomorrow.size(), 3u);
    EXPECT_TRUE(tomorrow.count(s[0].text)) << s[0].text;
    for (size_t i : {1, 2, 3}) EXPECT_TRUE(odd.count(s[i].text)) << s[i].text;
    for (size_t i : {4, 5, 6}) EXPECT_TRUE(even.count(s[i].text)) << s[i].text;
    pm::AppFocus::Set(true);
  }
  EXPECT_EQ(LocalNotificationManager::Get().getRandomString(3), "");
}

TEST_F(RemindersTest, LeavingSavesAndHoldsTheSoundComingBackResumes) {
  StartGame();
  user().Coin = 321;
  pm::AppFocus::Set(false);
  EXPECT_EQ(store().raw()["GameData"]["Coin"], 321);
  EXPECT_TRUE(pm::Audio::listenerPaused());
  json d = pm::DumpRegistry::Build("away");
  ASSERT_EQ(d["reminders"].size(), 7u);
  EXPECT_TRUE(d["reminders"][0].contains("time"));
  pm::AppFocus::Set(true);
  EXPECT_FALSE(pm::Audio::listenerPaused());
  // The schedule stays listed as it was last worked out.
  EXPECT_EQ(pm::DumpRegistry::Build("back")["reminders"].size(), 7u);
}

}  // namespace
