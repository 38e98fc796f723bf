/*
 * Exercises the on-device services that let the game run without outside ones: adverts, shop,
 * remote values and event logs. Adverts and remote fetches answer through callbacks as game time
 * passes, so a test makes a request, runs the clock past its delay and compares what was heard.
 * The tests that need files put them in the temporary folder under names with the process id,
 * which keeps parallel runs apart, and remove them at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "GameWorld.h"
#include "platform/engine/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteConfig.h"

namespace {

// Adds nothing to its base; it gives these tests a group name of their own in the results.
class StandInServicesTest : public GameWorld {};

TEST_F(StandInServicesTest, CommandLineWordsSetTheBehaviour) {
  // The first word sets the adverts and the second the shop. An empty result means both were
  // accepted; otherwise the returned text repeats the word that was not understood.
  EXPECT_EQ(pm::Services::ConfigureStandIns("cancel", "defer", ""), "");
  EXPECT_EQ(ads().behaviour, pm::AdBehaviour::Cancel);
  EXPECT_EQ(shop().behaviour, pm::StoreBehaviour::Defer);
  EXPECT_NE(pm::Services::ConfigureStandIns("maybe", "ok", "").find("maybe"), std::string::npos);
  EXPECT_NE(pm::Services::ConfigureStandIns("ok", "free", "").find("free"), std::string::npos);
}

TEST_F(StandInServicesTest, TheTestAdvertLoadsPlaysPaysAndCloses) {
  using pm::AdEvent;
  using pm::AdKind;
  std::vector<std::pair<AdKind, AdEvent>> heard;
  ads().SetListener([&heard](AdKind k, AdEvent e) { heard.emplace_back(k, e); });
  ads().Load(AdKind::Rewarded);
  ads().Load(AdKind::Interstitial);
  EXPECT_FALSE(ads().IsReady(AdKind::Rewarded));  // loading takes a moment
  Run(ads().loadSeconds + 0.1);
  ASSERT_TRUE(ads().IsReady(AdKind::Rewarded));
  // The listener is set before loading, so it has also heard the load events. They are cleared to
  // leave only what follows from Show.
  heard.clear();
  ads().Show(AdKind::Rewarded, "Luck");
  ASSERT_NE(ads().onScreen(), nullptr);
  EXPECT_EQ(ads().onScreen()->placement, "Luck");
  // One advert at a time: the loaded interstitial waits.
  EXPECT_FALSE(ads().IsReady(AdKind::Interstitial));
  // Showing a second advert while one is up fails, but the failure is reported later, as time
  // runs, and so appears in the list after the first advert's Displayed.
  ads().Show(AdKind::Interstitial, "Auto");
  EXPECT_TRUE(heard.empty()) << "nothing is reported during the call";
  // The reward comes after watchSeconds and the advert closes after rewardShownSeconds more; the
  // extra 0.1 lets the last event arrive.
  Run(ads().watchSeconds + ads().rewardShownSeconds + 0.1);
  using E = std::vector<std::pair<AdKind, AdEvent>>;
  EXPECT_EQ(heard, (E{{AdKind::Rewarded, AdEvent::Displayed},
                      {AdKind::Interstitial, AdEvent::DisplayFailed},
                      {AdKind::Rewarded, AdEvent::Rewarded},
                      {AdKind::Rewarded, AdEvent::Hidden}}));
  EXPECT_EQ(ads().onScreen(), nullptr);
  EXPECT_FALSE(ads().IsReady(AdKind::Rewarded)) << "a loaded advert plays once";
  // The refused Show did not use up the interstitial, so it is ready again as soon as the screen
  // is free.
  EXPECT_TRUE(ads().IsReady(AdKind::Interstitial));
}

TEST_F(StandInServicesTest, TheViewerOrAScriptEndsTheTestAdvert) {
  using pm::AdEvent;
  using pm::AdKind;
  struct Case {
    const char* what;
    bool (pm::StandInAdNetwork::*act)();
    std::vector<AdEvent> after;  // what follows Displayed
  } cases[] = {
      {"close at once", &pm::StandInAdNetwork::Close, {AdEvent::Hidden}},
      {"finish", &pm::StandInAdNetwork::Finish, {AdEvent::Rewarded, AdEvent::Hidden}},
      {"fail", &pm::StandInAdNetwork::FailPlaying, {AdEvent::DisplayFailed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<AdEvent> heard;
    // The listener refers to this round's list, so it must be replaced before anything is loaded
    // or shown: the list of the round before no longer exists.
    ads().SetListener([&heard](AdKind, AdEvent e) { heard.push_back(e); });
    ads().Load(AdKind::Rewarded);
    Run(ads().loadSeconds + 0.1);
    heard.clear();
    ads().Show(AdKind::Rewarded, "free_coin");
    Run(0.1);
    EXPECT_TRUE((ads().*c.act)());
    EXPECT_FALSE((ads().*c.act)()) << "nothing is on screen any more";
    // Runs as long as an advert left alone would take. A countdown that survived the early end
    // would add further events to the list within this time.
    Run(ads().watchSeconds + ads().rewardShownSeconds + 0.1);
    std::vector<AdEvent> expected = {AdEvent::Displayed};
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(heard, expected) << "the advert's own countdown says nothing once it has ended";
  }
}

TEST_F(StandInServicesTest, LoadsFailWithoutFillAndTakeLongWhenSlow) {
  using pm::AdEvent;
  using pm::AdKind;
  // Only the first entry spells out std::tuple; it fixes the element type, and the braces after it
  // are converted to that.
  for (auto [b, seconds, event] : {std::tuple{pm::AdBehaviour::Fail, ads().loadSeconds, AdEvent::LoadFailed},
                                   {pm::AdBehaviour::None, ads().loadSeconds, AdEvent::LoadFailed},
                                   {pm::AdBehaviour::Slow, ads().slowLoadSeconds, AdEvent::Loaded}}) {
    SCOPED_TRACE(pm::AdBehaviourName(b));
    ads().behaviour = b;
    std::vector<AdEvent> heard;
    ads().SetListener([&heard](AdKind, AdEvent e) { heard.push_back(e); });
    ads().Load(AdKind::Interstitial);
    // The two runs enclose the expected moment: 0.2 seconds before it nothing may have been heard,
    // and 0.2 seconds after it exactly one event must have been.
    Run(seconds - 0.2);
    EXPECT_TRUE(heard.empty());
    Run(0.4);
    EXPECT_EQ(heard, std::vector<AdEvent>{event});
  }
}

TEST_F(StandInServicesTest, RemoteValuesFileThatCannotBeReadKeepsTheDefaults) {
  auto file = std::filesystem::temp_directory_path() / ("pm_remote_" + std::to_string(::getpid()) + ".json");
  pm::StandInRemoteConfig remote(file);
  std::optional<pm::RemoteFetchStatus> status;
  remote.SetDefaults({{"LuckNum", "3"}}, nullptr);
  // Broken, 100k levels deep (which would overflow the stack when copied), and too large.
  for (const std::string& text :
       {std::string("[1, 2"), "{\"LuckNum\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
        "{\"LuckNum\": \"" + std::string(2u << 20, '9') + "\"}"}) {
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before the fetch is asked for.
    std::ofstream(file, std::ios::trunc) << text;
    // Cleared so that the status checked below belongs to this round and not to the one before.
    status.reset();
    remote.FetchAndActivate([&status](pm::RemoteFetchStatus s) { status = s; });
    // The capture starts after the request, so the error has to be logged while time runs and not
    // inside FetchAndActivate.
    pm::LogCapture log;
    Run(2);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, pm::RemoteFetchStatus::Failure);
    EXPECT_TRUE(log.Contains(file.string(), pm::LogLevel::Error));
    EXPECT_EQ(remote.GetValue("LuckNum"), "3");
  }

  std::ofstream(file) << R"({"LuckNum": 5, "NextLevelPay": "1,2"})";
  remote.FetchAndActivate([&status](pm::RemoteFetchStatus s) { status = s; });
  Run(2);
  EXPECT_EQ(*status, pm::RemoteFetchStatus::Success);
  // Values are handed out as text whatever their JSON type: the number 5 reads as "5", and the
  // string comes without its quotes.
  EXPECT_EQ(remote.GetValue("LuckNum"), "5");
  EXPECT_EQ(remote.GetValue("NextLevelPay"), "1,2");
  std::filesystem::remove(file);
}

TEST_F(StandInServicesTest, AnalyticsLinesStayOnTheDevice) {
  auto file = std::filesystem::temp_directory_path() / ("pm_events_" + std::to_string(::getpid()) + ".jsonl");
  std::filesystem::remove(file);
  pm::FileAnalyticsSink sink(file);
  sink.Send("umeng", "stage_start", {{"stage_level", "0"}});
  sink.Send("ga", "event:teach", nlohmann::json::object());
  // The sink is still open here, so each Send must have written its line out by the time it
  // returns. Each line is a JSON document of its own and is parsed separately.
  std::ifstream in(file);
  std::string a, b;
  std::getline(in, a);
  std::getline(in, b);
  EXPECT_EQ(nlohmann::json::parse(a)["params"]["stage_level"], "0");
  EXPECT_EQ(nlohmann::json::parse(b)["event"], "event:teach");
  std::filesystem::remove(file);
}

// The events file in the save folder stays under its limit however long the
// game runs; the newest events are there.
TEST_F(StandInServicesTest, TheAnalyticsFileStaysUnderItsLimit) {
  auto file = std::filesystem::temp_directory_path() / ("pm_capped_" + std::to_string(::getpid()) + ".jsonl");
  // The name the older events are moved to: for "pm_capped_42.jsonl" it is
  // "pm_capped_42.prev.jsonl" in the same folder.
  auto previous = file.parent_path() / (file.stem().string() + ".prev.jsonl");
  std::filesystem::remove(file);
  std::filesystem::remove(previous);
  int events = 0;
  {
    // The inner block destroys the sink before the sizes are measured, so nothing is still being
    // written.
    pm::FileAnalyticsSink sink(file);
    for (; events < 30000; ++events) sink.Send("ga", "design", {{"n", events}, {"where", "a map pad"}});
  }
  EXPECT_LE(std::filesystem::file_size(file), pm::FileAnalyticsSink::kFileLimit);
  // file_size throws when the file does not exist, so this line also demands that the limit was
  // reached and a second file begun.
  EXPECT_LE(std::filesystem::file_size(previous), pm::FileAnalyticsSink::kFileLimit);
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  // The counter stands at 30000 after the loop, so the last line of the current file must carry
  // 29999.
  EXPECT_EQ(nlohmann::json::parse(last)["params"]["n"], events - 1);
  std::filesystem::remove(file);
  std::filesystem::remove(previous);
}

}  // namespace
