/*
 * Checks what the analytics layer sends, to which service and how often, by reading back the
 * events a memory sink recorded. Direct logging calls come first, then events that depend on
 * stored state: the revenue total, the first login time, the stage timer and the marks for
 * milestones already sent. Tests of dates set the clock by hand and start a new process for each
 * launch, while the preferences carry over from one to the next. Many tests clear the sink
 * halfway, so later expectations count from that point.
 */
#include <gtest/gtest.h>

#include "PublisherWorld.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Calendar.h"
#include "publisher/OrvoAdInfo.h"
#include "publisher/OrvoAnalyticsManager.h"
#include "publisher/OrvoStageCommonEvent.h"
#include "publisher/OrvoUtils.h"
#include "publisher/OrvoUtilsInner.h"
#include "publisher/PXNSDKManager.h"

namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

// Seconds since 1970 in UTC for a civil date, at noon unless an hour is given. `At(2026, 3, 5, 9)`
// is the midnight of that day plus 9 * 3600 = 32400 seconds.
int64_t At(int y, int m, int d, int hh = 12) { return pm::DaysFromCivil({y, m, d}) * 86400 + hh * 3600; }

class AnalyticsTest : public PublisherWorld {
 protected:
  // One launch of the game on this device at `utc`: a fresh process, the analytics start-up.
  void LaunchAt(int64_t utc) {
    // The clock is set after the new process begins and before Init, so the start-up judges the
    // login date at `utc`.
    NewProcess();
    clock().Set(utc);
    OrvoAnalyticsManager::Init();
  }
};

TEST_F(AnalyticsTest, EventsGoToTheServicesTheirFlagsName) {
  // The two services join the names differently: GA puts an underscore between them after
  // "event:", Tenjin puts nothing. The flags combine with `|`, and an empty event name sends
  // nothing.
  OrvoAnalyticsManager::LogEvent(OrvoLogType::GA | OrvoLogType::Tenjin, "teach", "Build_Cooker");
  OrvoAnalyticsManager::LogEvent(OrvoLogType::GA, "plain");
  OrvoAnalyticsManager::LogEvent(OrvoLogType::Tenjin, "");
  EXPECT_EQ(Sent(), (Strings{"GameAnalytics event:teach_Build_Cooker", "Tenjin teachBuild_Cooker",
                             "GameAnalytics event:plain"}));

  sink().events.clear();
  pm::LogCapture log;
  OrvoAnalyticsManager::LogEventByUmeng("", {{"k", "v"}});
  EXPECT_TRUE(log.Contains("UMENG Event Sort is Empty!", pm::LogLevel::Error));
  // One empty key or value drops the whole event, not just that pair: "x" is not sent although a =
  // 1 is complete. An empty parameter list, as for "bare" below, is allowed.
  OrvoAnalyticsManager::LogEventByUmeng("stage_start", "stage_level", "");
  OrvoAnalyticsManager::LogEventByUmeng("x", "a", "1", "", "2");
  OrvoAnalyticsManager::LogEventByUmengAdShow("");
  EXPECT_TRUE(Sent().empty());
  OrvoAnalyticsManager::LogEventByUmeng("bare", {});
  OrvoAnalyticsManager::LogEventByUmeng("two", "a", "1", "b", "2");
  OrvoAnalyticsManager::LogEventByUmengAdShow("free_coin");
  EXPECT_EQ(Sent(), (Strings{"Umeng bare", "Umeng two", "Umeng ad_button_show"}));
  EXPECT_EQ(sink().events[1].params, (json{{"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(sink().events[2].params, (json{{"ad_position", "free_coin"}}));

  // The facade drops an event with an empty key or value, and sends the rest to the counting service.
  sink().events.clear();
  auto& sdk = PXNSDKManager::Instance();
  // The empty value drops "teach", so five calls leave four events. The tracking event goes to
  // Tenjin, the others to Umeng.
  sdk.LogEvent("teach", "event", "");
  sdk.LogEvent("player_level", "upgrade_level", "3");
  sdk.LogEvent("TakeFish");
  sdk.LogRewardAdBtnShow("double_coin");
  sdk.LogTrackingEvent(TrackingEventType::GuildEnd);
  EXPECT_EQ(Sent(), (Strings{"Umeng player_level", "Umeng TakeFish", "Umeng ad_button_show", "Tenjin GuildEnd"}));
}

TEST_F(AnalyticsTest, RevenueEventsSendEachAdvertAndTheTotalOnceItReachesACent) {
  FetchedWith(json::object());
  auto& fire = FirebaseTool::Instance();
  // Zero, negative and null revenue must leave no trace, neither an event nor a stored total.
  OrvoAdInfo nothing{"Net", "unit", 0};
  OrvoAdInfo negative{"Net", "unit", -0.5};
  fire.RecordAdRevenue(&nothing, "iv");
  fire.RecordAdRevenue(&negative, "iv");
  fire.RecordAdRevenue(nullptr, "iv");
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(prefs().HasKey("ad_revenue"));

  OrvoAdInfo small{"AppLovin", "rv_unit", 0.004};
  // The running total goes 0.004, 0.008, 0.012. Only the third reaches 0.01, so one total event
  // follows the third single event, and the stored sum then starts again from zero.
  for (int i = 0; i < 3; ++i) fire.RecordAdRevenue(&small, "rv");
  EXPECT_EQ(Sent(), (Strings{"Firebase Single_Ads_Revenue", "Firebase Single_Ads_Revenue",
                             "Firebase Single_Ads_Revenue", "Firebase Total_Ads_Revenue"}));
  const json& single = sink().events[0].params;
  EXPECT_EQ(single, (json{{"ad_platform", "Max"},
                          {"ad_source", "AppLovin"},
                          {"ad_unit_name", "rv_unit"},
                          {"currency", "USD"},
                          {"value", 0.004},
                          {"ad_type", "rv"}}));
  // The total reports the sum of the three, not the last advert's share.
  EXPECT_NEAR(sink().events[3].params["value"].get<double>(), 0.012, 1e-6);
  // The fallback of -1 tells a total that was reset to 0 from a key that was removed.
  EXPECT_FLOAT_EQ(prefs().GetFloat("ad_revenue", -1), 0);
}

TEST_F(AnalyticsTest, AdvertsOnScreenReportTheirRevenue) {
  FetchedWith(json::object());
  bool rewarded = false;
  PXNSDKManager::Instance().PlayRewardAd(
      "Luck", [&rewarded](bool) { rewarded = true; }, nullptr);
  Run(ads().watchSeconds + ads().rewardShownSeconds + 0.5);
  ASSERT_TRUE(rewarded);
  // Without this count the loop below would pass even if no revenue event had been sent.
  ASSERT_EQ(Count("Firebase Single_Ads_Revenue"), 1u);
  for (const auto& e : sink().events)
    if (e.event == "Single_Ads_Revenue") {
      EXPECT_EQ(e.params["ad_type"], "rv");
      EXPECT_DOUBLE_EQ(e.params["value"].get<double>(), ads().rewardedRevenue);
    }
}

TEST_F(AnalyticsTest, NextDayLoginComparesWholeDatesAcrossMonthAndYearEnds) {
  struct Launches {
    const char* what;
    std::vector<int64_t> at;
    size_t nextDayLogins;
  };
  // Comparing day numbers alone would fail here: 31 to 1 is the next day, while 15 January to 15
  // February is not. In the last case 4 January follows the launch on the 3rd by one day and still
  // counts nothing, because the first login was on the 1st. A second launch on the next day, as on
  // 1 February at 20:00, does not count again.
  const Launches cases[] = {
      {"the day after, over a year end", {At(2025, 12, 31), At(2026, 1, 1)}, 1},
      {"the day after, over a month end", {At(2026, 1, 31), At(2026, 2, 1, 8), At(2026, 2, 1, 20)}, 1},
      {"the day after, over a leap day", {At(2028, 2, 29), At(2028, 3, 1)}, 1},
      {"the same day twice, then the next", {At(2026, 3, 5, 9), At(2026, 3, 5, 23), At(2026, 3, 6)}, 1},
      {"two days later", {At(2026, 1, 30), At(2026, 2, 1)}, 0},
      {"the same day of the next month", {At(2026, 1, 15), At(2026, 2, 15)}, 0},
      {"two days later, then the day after that", {At(2026, 1, 1), At(2026, 1, 3), At(2026, 1, 4)}, 0},
  };
  for (const Launches& c : cases) {
    SCOPED_TRACE(c.what);
    // Assigning an empty store over the old one makes each case a new device, with no first login
    // left from the case before. The reference held by the services stays valid.
    static_cast<pm::MemoryPrefs&>(prefs()) = pm::MemoryPrefs();
    sink().events.clear();
    for (int64_t t : c.at) LaunchAt(t);
    EXPECT_EQ(Count("Tenjin next_day_login"), c.nextDayLogins);
  }
}

TEST_F(AnalyticsTest, TheFirstLoginDayIsTheFirstLaunchsLocalDate) {
  // Nine hours ahead of UTC: 20:00 UTC on the 31st is already the 1st there.
  clock().SetLocalOffset(9 * 3600);
  // 20:00 plus nine hours is 05:00 on 1 January, so both the stored text and today's date must
  // already show the new year. A UTC date would still say 31 December.
  LaunchAt(At(2025, 12, 31, 20));
  EXPECT_TRUE(OrvoUtilsInner::isFirstDayLogin());
  EXPECT_EQ(OrvoUtils::GetPlayerPrefsStringByKey("FirstLoginTime"), "2026-01-01T05:00:00+09:00");
  EXPECT_EQ(OrvoUtils::GetTodayDataStr(), "2026-01-01");
  LaunchAt(At(2026, 1, 1, 14));  // 23:00 local, the same day
  EXPECT_TRUE(OrvoUtilsInner::isFirstDayLogin());
  EXPECT_EQ(OrvoUtils::GetPlayerPrefsStringByKey("FirstLoginTime"), "2026-01-01T05:00:00+09:00");
  LaunchAt(At(2026, 1, 1, 16));  // 01:00 on the 2nd
  EXPECT_FALSE(OrvoUtilsInner::isFirstDayLogin());
  // Past the login-day count the first day still follows the date.
  LaunchAt(At(2026, 1, 9));
  EXPECT_FALSE(OrvoUtilsInner::isFirstDayLogin());

  // A player back two days later (no next-day login) is not on the first day either.
  static_cast<pm::MemoryPrefs&>(prefs()) = pm::MemoryPrefs();
  // The third day must fail by its own date, since no next-day login was ever recorded for this
  // player.
  LaunchAt(At(2026, 3, 1));
  LaunchAt(At(2026, 3, 3));
  EXPECT_FALSE(OrvoUtilsInner::isFirstDayLogin());
}

TEST_F(AnalyticsTest, ANewUserIsOneLessThanADaySinceTheFirstLogin) {
  EXPECT_TRUE(OrvoUtils::isNewUser()) << "nothing stored yet";
  LaunchAt(At(2026, 6, 1));
  // 1439 minutes is 23 h 59 min and still new; 1440 minutes is exactly a day and no longer is. The
  // limit counts elapsed time, not calendar dates.
  clock().Set(At(2026, 6, 1) + 1439 * 60);
  EXPECT_TRUE(OrvoUtils::isNewUser());
  clock().Set(At(2026, 6, 1) + 1440 * 60);
  EXPECT_FALSE(OrvoUtils::isNewUser());
  // A stored date that cannot be read makes the player not new and logs an error naming the key,
  // whereas a missing one counted as new above. Reading a missing key as a date gives the start of
  // 1990.
  OrvoUtils::SaveCurrTime2PlayerPrefsWithStringDate("FirstLoginTime", "last Tuesday");
  pm::LogCapture log;
  EXPECT_FALSE(OrvoUtils::isNewUser());
  EXPECT_TRUE(log.Contains("FirstLoginTime", pm::LogLevel::Error));
  EXPECT_EQ(OrvoUtils::GetDateTimeFromPlayerPrefs("NeverStored"), At(1990, 1, 1, 0));
}

TEST_F(AnalyticsTest, TheStageTimerRunsAcrossSceneLoadsAndRoundsUp) {
  engine->scenes().Register("Plain", [](pm::Scene&) {});
  engine->scenes().LoadSceneNow("Plain");
  auto& sdk = PXNSDKManager::Instance();
  sdk.NotifyGameStart(2);
  // 5.25 s before the scene load and 7 s after it make 12.25 s, which is reported as 13. A timer
  // that began again with the scene would report 7.
  Run(5.25);
  engine->scenes().LoadScene("Plain");
  Run(7);
  sdk.NotifyGameEnd(2, true);
  // A success sends the stage time twice, with the same parameters; the failure further down sends
  // it once.
  EXPECT_EQ(Sent(), (Strings{"Umeng stage_start", "Umeng stage_time", "Umeng stage_time", "Umeng stage_success"}));
  EXPECT_EQ(sink().events[0].params, (json{{"stage_level", "2"}}));
  EXPECT_EQ(sink().events[1].params, (json{{"stage_level", "2"}, {"time_long", "13"}}));
  EXPECT_EQ(sink().events[2].params, (json{{"stage_level", "2"}, {"time_long", "13"}}));

  // A whole number of seconds is not rounded up to the next.
  sink().events.clear();
  OrvoStageCommonEvent::StageStartEvent("3");
  Run(4);
  OrvoStageCommonEvent::StageFailureEvent("3");
  EXPECT_EQ(Sent(), (Strings{"Umeng stage_start", "Umeng stage_time", "Umeng stage_failure"}));
  EXPECT_EQ(sink().events[1].params["time_long"], "4");
}

TEST_F(AnalyticsTest, NewPlayerMilestonesAreSentOnceOnlyOnTheFirstDay) {
  // The thresholds come from remote values: level 3 for the pass milestone, and 4 adverts for the
  // one that joins level and advert count.
  FetchedWith({{"NewUserPassXLevel", 3}, {"NewUserAdsCount", 4}});
  EXPECT_TRUE(OrvoUtilsInner::isFirstDayLogin());
  OrvoUtils::CheckPassLvAndAdEvent(2, true);
  EXPECT_TRUE(Sent().empty()) << "below the level";
  // Three videos are one short of 4, so passing level 3 sends the level milestone alone, once to
  // each of three services.
  OrvoUtils::SavePlayerPrefsIntByKeyValue("VideoShowCount", 3);
  OrvoUtils::CheckPassLvAndAdEvent(3, true);
  EXPECT_EQ(Sent(),
            (Strings{"Tenjin new_user_pass_level", "Umeng new_user_pass_level", "Firebase new_user_pass_level"}));
  // Videos and interstitials are added together: 3 + 1 = 4 meets the count. The call for level 5
  // then finds both milestones already sent.
  OrvoUtils::SavePlayerPrefsIntByKeyValue("IntersitialShowCount", 1);
  OrvoUtils::CheckPassLvAndAdEvent(4, true);
  OrvoUtils::CheckPassLvAndAdEvent(5, true);
  EXPECT_EQ(Count("Tenjin new_user_pass_level"), 1u);
  EXPECT_EQ(Count("Tenjin Passlevel&Count_Video"), 1u);
  EXPECT_EQ(Count("Umeng Passlevel&Count_Video"), 1u);
  EXPECT_EQ(Count("Firebase Passlevel&Count_Video"), 1u);

  // A map finished through the facade checks the level milestone (without the advert count).
  sink().events.clear();
  // This key marks the level milestone as sent. Deleting it lets the milestone go out again, so
  // the next check shows that the facade reaches it.
  prefs().DeleteKey("Orvo_PassLv_Log");
  PXNSDKManager::Instance().NotifyGameEnd(3, true);
  EXPECT_EQ(Count("Umeng new_user_pass_level"), 1u);

  // The next day nothing is a new player's milestone any more.
  sink().events.clear();
  // Deleted once more, so that the zero below comes from the date and not from an old mark. Level
  // 20 is well above the threshold.
  prefs().DeleteKey("Orvo_PassLv_Log");
  LaunchAt(kNow + 86400);
  EXPECT_FALSE(OrvoUtilsInner::isFirstDayLogin());
  OrvoUtils::CheckPassLvAndAdEvent(20, true);
  EXPECT_EQ(Count("Tenjin new_user_pass_level"), 0u);

  // LogFirstEvent logs a key only the first time.
  OrvoUtils::LogFirstEvent(OrvoLogType::GA, "first_open");
  OrvoUtils::LogFirstEvent(OrvoLogType::GA, "first_open");
  EXPECT_EQ(Count("GameAnalytics event:first_open"), 1u);
}

}  // namespace

namespace {

// Uses the world directly, as it needs no launches. The recording service keeps the addresses in
// the order they were opened.
TEST_F(PublisherWorld, ThePolicyPagesOpenTheAddressesOfTheSettings) {
  auto& links = static_cast<pm::RecordingExternalLinks&>(*pm::Services::Get().externalLinks);
  OrvoUtils::OpenPrivacyURL();
  OrvoUtils::OpenUserPolicy();
  OrvoUtils::OpenReviewURL();
  ASSERT_EQ(links.opened.size(), 3u);
  EXPECT_EQ(links.opened[0], "https://quillbrook.games/panmire/privacy");
  // `rfind` with position 0 returns 0 just when the text starts with the given part, so the rest
  // of the review address is left open.
  EXPECT_EQ(links.opened[2].rfind("https://play.google.com/", 0), 0u);
}

}  // namespace
