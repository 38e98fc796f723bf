/*
 * Drives rewarded and interstitial adverts through the PXNSDKManager facade against a test network
 * whose outcome each test can choose. A test sets network behaviour, preferences or remote values,
 * starts the layer, asks for adverts and lets time pass with Run. It then checks the callback
 * counters, the network's record of loads and shows, the analytics counts and the stored
 * preferences. Managers and services are reached through global accessors, so conditions that must
 * hold from the first load are set before Start.
 */
#include "AdvertWorld.h"
#include "platform/audio/Audio.h"
#include "platform/services/Reachability.h"
#include "publisher/OrvoAdManager.h"
#include "publisher/OrvoAnalyticsManager.h"
#include "publisher/OrvoSDKManager.h"
#include "publisher/OrvoUtils.h"
#include "publisher/OrvoUtilsInner.h"

namespace {

using pm::AdKind;

// The advert manager over the test advert network.
class AdManagerTest : public AdvertWorld {
 protected:
  // Adds up the network's current load, watch and reward times plus half a second of slack, so
  // that running this long after a request takes the advert past its end. Load time is included so
  // that the next advert can be ready too.
  double AdvertSeconds() { return ads().watchSeconds + ads().rewardShownSeconds + ads().loadSeconds + 0.5; }
  // A rewarded advert through the facade; counts what came back.
  void Rewarded(const std::string& placement) {
    // The reward callback's bool is ignored: rewards counts calls, whatever value they carry.
    PXNSDKManager::Instance().PlayRewardAd(
        placement, [this](bool) { ++rewards; }, [this] { ++failures; });
  }
  int rewards = 0, failures = 0;
};

TEST_F(AdManagerTest, StartUpLoadsTheRewardedAdvertThenTheInterstitialTwoSecondsLater) {
  PXNSDKManager::Instance().InitSDK(nullptr);
  EXPECT_EQ(ads().Loads(AdKind::Rewarded), 1u);
  EXPECT_EQ(ads().Loads(AdKind::Interstitial), 0u);
  // The two waits bracket the two-second delay: nothing at 1.75 s, one load by 2.25 s.
  Run(1.75);
  EXPECT_EQ(ads().Loads(AdKind::Interstitial), 0u);
  Run(0.5);
  EXPECT_EQ(ads().Loads(AdKind::Interstitial), 1u);
  EXPECT_TRUE(ads().IsReady(AdKind::Rewarded));
}

TEST_F(AdManagerTest, AFailingLoadIsRetriedThreeTimesThenWaitsForTheNextRequest) {
  ads().behaviour = pm::AdBehaviour::Fail;
  Start();
  Run(10);
  auto& m = OrvoAdManager::Instance();
  EXPECT_EQ(ads().Loads(AdKind::Rewarded), 4u) << "the first load and three reloads";
  EXPECT_EQ(ads().Loads(AdKind::Interstitial), 4u);
  // The counters hold retries only, so 3 here goes with 4 loads: the first one is not counted.
  EXPECT_EQ(m.m_videoRetryTimes, 3);
  EXPECT_EQ(m.m_intersRetryTimes, 3);
  // No interstitial is ready, so this request is logged as a failure and also restarts loading: 4
  // earlier loads plus another 1 + 3 make 8.
  PXNSDKManager::Instance().PlayInterstitialAd("Auto", nullptr, OrvoIVType::IV1);
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "isready_iv_failure"), 1);
  Run(10);
  EXPECT_EQ(ads().Loads(AdKind::Interstitial), 8u) << "the request starts a new round of loads";
}

TEST_F(AdManagerTest, AnAdvertThatFailsToLoadThenSucceeds) {
  ads().behaviour = pm::AdBehaviour::None;
  Start();
  Rewarded("free_coin");
  // No time is run after the request, so the failure must be reported before the call returns.
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "isready_rv_failure", "free_coin"), 1);
  ads().behaviour = pm::AdBehaviour::Ok;
  Run(1);  // the failed request asked for a load, which now succeeds
  Rewarded("free_coin");
  Run(AdvertSeconds());
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "isready_rv_success", "free_coin"), 1);
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "rv_ad_show", "free_coin"), 1);
  // Both requests count as clicks, the one that failed and the one that was shown.
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "ad_button_click", "free_coin"), 2);
}

TEST_F(AdManagerTest, WithoutANetworkNothingIsLoadedAndRequestsFail) {
  // Set before Start so that the start-up loads already find no network. The cast is unchecked and
  // relies on the fixture having installed a FixedReachability.
  static_cast<pm::FixedReachability&>(*pm::Services::Get().reachability).value = pm::NetworkReachability::NotReachable;
  Start();
  Rewarded("Luck");
  Run(8);  // past the pacing's interval
  PXNSDKManager::Instance().PlayInterstitialAd("Auto", nullptr, OrvoIVType::IV1);
  Run(5);
  EXPECT_TRUE(ads().requests.empty());
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "isready_rv_failure", "Luck"), 1);
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "isready_iv_failure"), 1);
}

TEST_F(AdManagerTest, TheSoundIsPausedWhileAnAdvertIsOnScreen) {
  Start();
  struct Case {
    const char* what;
    AdKind kind;
    bool (pm::StandInAdNetwork::*end)();
  } cases[] = {{"a rewarded advert watched to the end", AdKind::Rewarded, &pm::StandInAdNetwork::Finish},
               {"a rewarded advert that stops playing", AdKind::Rewarded, &pm::StandInAdNetwork::FailPlaying},
               {"an interstitial", AdKind::Interstitial, &pm::StandInAdNetwork::Close},
               {"an interstitial that stops playing", AdKind::Interstitial, &pm::StandInAdNetwork::FailPlaying}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(11);  // loaded again, and past the pacing's interval
    if (c.kind == AdKind::Rewarded)
      Rewarded("Luck");
    else
      PXNSDKManager::Instance().PlayInterstitialAd("Auto", nullptr, OrvoIVType::IV1);
    // The request alone does not silence the game; the pause is expected one frame later, with the
    // advert on screen.
    EXPECT_FALSE(pm::Audio::listenerPaused());
    Run(kFrame);
    ASSERT_NE(ads().onScreen(), nullptr);
    EXPECT_TRUE(pm::Audio::listenerPaused());
    (ads().*c.end)();
    Run(kFrame);
    EXPECT_FALSE(pm::Audio::listenerPaused()) << "the game's sound did not come back";
  }
}

TEST_F(AdManagerTest, AFocusListenerTakesThePlaceOfPausingTheSound) {
  Start();
  std::vector<bool> focus;
  PXNSDKManager::Instance().SetGameFocusListener([&focus](bool f) { focus.push_back(f); });
  Rewarded("Luck");
  Run(kFrame);
  EXPECT_FALSE(pm::Audio::listenerPaused());
  Run(AdvertSeconds());
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

TEST_F(AdManagerTest, WhatIsOnScreenAndHowManyWereShown) {
  Start();
  auto& m = OrvoAdManager::Instance();
  EXPECT_FALSE(m.showing());
  Rewarded("double_coin");
  // Asserted rather than expected because the next lines dereference the result.
  ASSERT_TRUE(m.showing());
  EXPECT_EQ(m.showing()->kind, AdKind::Rewarded);
  EXPECT_EQ(m.showing()->placement, "double_coin");
  Run(AdvertSeconds());
  EXPECT_FALSE(m.showing());
  EXPECT_EQ(m.shown(AdKind::Rewarded), 1);
  Run(11);
  PXNSDKManager::Instance().PlayInterstitialAd("Auto", nullptr, OrvoIVType::IV1);
  ASSERT_TRUE(m.showing());
  EXPECT_EQ(m.showing()->kind, AdKind::Interstitial);
  ads().FailPlaying();
  Run(kFrame);
  EXPECT_FALSE(m.showing());
  EXPECT_EQ(m.shown(AdKind::Interstitial), 1) << "it began to play before it failed";
}

TEST_F(AdManagerTest, NewPlayersAdvertsAreCountedOnTheirFirstDayAndReportedOnceAtTheThreshold) {
  Remote({{"NewUserAdsCount", 2}});
  Start();  // the first start-up: the first login day
  ASSERT_TRUE(OrvoUtilsInner::isFirstDayLogin());
  for (int i = 0; i < 3; ++i) {
    Rewarded("Luck");
    Run(AdvertSeconds());
  }
  EXPECT_EQ(rewards, 3);
  EXPECT_EQ(prefs().GetInt("Orvo_VideoShowCount"), 3);
  // With a threshold of 2, three adverts pass it, yet the event goes out once; the stored flag
  // below records that it was sent.
  EXPECT_EQ(Count(OrvoAnalyticsManager::kTenjin, "new_user_ads_count"), 1);
  EXPECT_EQ(prefs().GetInt("Orvo_HasTenjinUploadADSCount"), 1);

  static_cast<pm::ManualClock&>(*pm::Services::Get().clock).Shift(2 * 86400);
  OrvoUtilsInner::Check2DaysLogin();  // a later day's start-up
  ASSERT_FALSE(OrvoUtilsInner::isFirstDayLogin());
  Rewarded("Luck");
  Run(AdvertSeconds());
  EXPECT_EQ(prefs().GetInt("Orvo_VideoShowCount"), 3) << "counted on the first day only";
}

TEST_F(AdManagerTest, TheFirstDaysConversionValueIsReportedOnce) {
  Start();  // the first login is now
  EXPECT_TRUE(OrvoUtils::isNewUser());
  Rewarded("Luck");
  Run(AdvertSeconds());
  EXPECT_EQ(prefs().GetInt("Orvo_Has24UploadToConversionValue"), 1);
  // 1439 minutes is one minute short of a day, so the player is still new; the next 60 seconds
  // complete 1440 minutes and end that.
  static_cast<pm::ManualClock&>(*pm::Services::Get().clock).Shift(1439 * 60);
  EXPECT_TRUE(OrvoUtils::isNewUser());
  static_cast<pm::ManualClock&>(*pm::Services::Get().clock).Shift(60);
  EXPECT_FALSE(OrvoUtils::isNewUser());
}

TEST_F(AdManagerTest, TheLayersOwnAdvertFreeFlagRefusesInterstitials) {
  prefs().SetInt("Orvo_HasRemoveAds", 1);
  Start();
  int over = 0;
  Run(11);
  PXNSDKManager::Instance().PlayInterstitialAd(
      "Auto", [&over] { ++over; }, OrvoIVType::IV1);
  // A refused interstitial still calls its completion callback, and does so without any time
  // passing, so a caller waiting on it can go on.
  EXPECT_EQ(over, 1);
  EXPECT_EQ(ads().Shows(AdKind::Interstitial), 0u);
  // The flag covers interstitials only: a rewarded advert still plays and pays out.
  Rewarded("Luck");
  Run(AdvertSeconds());
  EXPECT_EQ(rewards, 1);
}

}  // namespace
