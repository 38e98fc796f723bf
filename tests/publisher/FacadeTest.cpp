/*
 * Exercises the calls a game makes on `PXNSDKManager`: logging, opening pages, playing adverts and
 * asking whether they are ready. Results are read from the memory services behind it, which record
 * events, opened links and advert requests. Each test calls Start itself, so a service's behaviour
 * can be set, or the state before start-up checked, first.
 */
#include "AdvertWorld.h"
#include "platform/engine/Log.h"
#include "platform/services/ExternalLinks.h"
#include "publisher/OrvoAnalyticsManager.h"

namespace {

class FacadeTest : public AdvertWorld {
 protected:
  PXNSDKManager& sdk() { return PXNSDKManager::Instance(); }
};

TEST_F(FacadeTest, TheRewardedButtonsShowEventNamesItsPlacement) {
  Start();
  sdk().LogRewardAdBtnShow("free_coin");
  // An empty placement sends no event. The second count below, which takes any placement, would be
  // 2 otherwise.
  sdk().LogRewardAdBtnShow("");
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "ad_button_show", "free_coin"), 1);
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "ad_button_show"), 1);
}

TEST_F(FacadeTest, EventsWithAnEmptyNameKeyOrValueAreDropped) {
  Start();
  // Both pairs must arrive in one event. The next two calls have an empty value and an empty name
  // and send nothing, while an event with no parameters at all goes through.
  sdk().LogEvent("teach", IPXNSDK::EventParams{{"event", "Build_Cooker"}, {"step", "3"}});
  sdk().LogEvent("teach", IPXNSDK::EventParams{{"event", ""}});
  sdk().LogEvent("", "event", "x");
  sdk().LogEvent("TakeFish");
  ASSERT_EQ(Count(OrvoAnalyticsManager::kUmeng, "teach"), 1);
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "TakeFish"), 1);
  for (const auto& e : events())
    if (e.event == "teach") EXPECT_EQ(e.params, (nlohmann::json{{"event", "Build_Cooker"}, {"step", "3"}}));
}

TEST_F(FacadeTest, TrackingEventsGoToTheAttributionServiceByName) {
  Start();
  sdk().LogTrackingEvent(TrackingEventType::FirstOperateGame);
  EXPECT_EQ(Count(OrvoAnalyticsManager::kTenjin, "FirstOperateGame"), 1);
}

TEST_F(FacadeTest, ThePolicyPagesAndTheOtherGamesOpenFromTheirButtons) {
  Start();
  sdk().OpenPrivacyURL();
  // The policy pop-up opens the same privacy address as the call before it, so that address is
  // expected twice.
  sdk().OpenPolicyPop();
  sdk().OpenUserTermURL();
  sdk().OpenMoreGame();
  auto& links = static_cast<pm::RecordingExternalLinks&>(*pm::Services::Get().externalLinks);
  EXPECT_EQ(links.opened, (std::vector<std::string>{"https://quillbrook.games/panmire/privacy",
                                                    "https://quillbrook.games/panmire/privacy",
                                                    "https://quillbrook.games/panmire/terms",
                                                    "https://play.google.com/store/apps/dev?id=quillbrook.games"}));
  pm::LogCapture log;
  // What is checked for Review is its log line, not an opened link.
  sdk().Review();
  EXPECT_TRUE(log.Contains("游戏内跳出评价"));
}

TEST_F(FacadeTest, ACancelledRewardedAdvertRunsOnlyTheFailedCallback) {
  ads().behaviour = pm::AdBehaviour::Cancel;
  Start();
  std::vector<std::string> heard;
  sdk().PlayRewardAd(
      "Luck", [&heard](bool ok) { heard.push_back(ok ? "reward" : "reward(false)"); },
      [&heard] { heard.push_back("failed"); });
  Run(ads().watchSeconds + 1);
  EXPECT_EQ(heard, std::vector<std::string>{"failed"});
}

TEST_F(FacadeTest, AnInterstitialWithinTheMinimumIntervalRunsItsCallbackAtOnceAndShowsNothing) {
  Start();  // engine time 3: not more than 10 s since the start
  int over = 0;
  sdk().PlayInterstitialAd(
      "Auto", [&over] { ++over; }, OrvoIVType::IV1);
  // Checked before another frame runs: the caller must go on at once when the pacing refuses, or a
  // game waiting for the end of the advert would hang. The frames after it show that the request
  // was not merely delayed.
  EXPECT_EQ(over, 1);
  Run(5);
  EXPECT_EQ(ads().Shows(pm::AdKind::Interstitial), 0u);
}

TEST_F(FacadeTest, ReadinessIsTheAdvertManagers) {
  // Before Start nothing has been initialised or loaded, so the answer is false rather than an
  // error.
  EXPECT_FALSE(sdk().IsReadyRewardAd());
  Start();
  EXPECT_TRUE(sdk().IsReadyRewardAd());
  EXPECT_TRUE(sdk().IsReadyInterstitialAd());
}

}  // namespace
