/*
 * The game's way into adverts and analytics: it starts both, and turns an advert's series of
 * statuses into simple callbacks. A rewarded request ends in its success or its failure callback,
 * whichever status comes first. An interstitial must pass the pacing timer before it reaches the
 * advert manager, and its one callback runs whether or not an advert was shown, so the game can go
 * on from there. The close of either kind restarts the pacing interval.
 */
#include "publisher/OrvoSDKManager.h"

#include <memory>

#include "platform/engine/Log.h"
#include "publisher/AutoIntersititialManager.h"
#include "publisher/OrvoAdManager.h"
#include "publisher/OrvoAnalyticsManager.h"
#include "publisher/OrvoInterstitialTimer.h"
#include "publisher/StaticOnlineParams.h"

namespace Orvo {

void OrvoSDKManager::initAnalytics() {
  // The online-parameter store's data first and its cached values last, around the analytics' own start-up.
  StaticOnlineParams& params = StaticOnlineParams::Instance();
  params.InitData();
  OrvoAnalyticsManager::Init();
  params.Init();
}

void OrvoSDKManager::initAdsSDK() { OrvoAdManager::Instance().Init(); }

void OrvoSDKManager::PlayRewardAd(const std::string& adsKey, std::function<void()> success,
                                  std::function<void()> failed) {
  pm::Log::Info("[OrvoSDKManager] PlayRewardAd -----  adsKey:", adsKey);
  // Holds both callbacks of one request so that using one also discards the other.
  struct Outcome {
    std::function<void()> success, failed;
    // The one that runs; after it neither is left for a late or repeated status.
    void Run(std::function<void()> Outcome::*which) {
      // Moved to a local and both members cleared before the call, so a status that arrives while
      // fn runs finds nothing left to run.
      std::function<void()> fn = std::move(this->*which);
      success = nullptr;
      failed = nullptr;
      if (fn) fn();
    }
  };
  // Shared because std::function may copy the lambda: all copies must see the same used-up state,
  // or a copy could run a callback again.
  auto outcome = std::make_shared<Outcome>(Outcome{std::move(success), std::move(failed)});
  OrvoAdManager::Instance().ShowVideo(
      [outcome](OrvoVideoStatus status) {
        switch (status) {
          case OrvoVideoStatus::SUCCESS:
            pm::Log::Info("[OrvoSDKManager] RV get reward");
            outcome->Run(&Outcome::success);
            break;
          case OrvoVideoStatus::FAIL:
          case OrvoVideoStatus::CANCEL:
            pm::Log::Info("[OrvoSDKManager] RV not get reward");
            outcome->Run(&Outcome::failed);
            break;
          // Comes after SUCCESS or CANCEL, when the outcome is already settled; it only restarts
          // the interval that holds back interstitials.
          case OrvoVideoStatus::CLOSE: OrvoInterstitialTimer::Instance().StartTimer(); break;
          case OrvoVideoStatus::SHOW: break;
        }
      },
      OrvoVideoPlace{adsKey, adsKey, adsKey});
}

void OrvoSDKManager::PlayInterstitialAd(const std::string& adPos, std::function<void()> callback, IVType type) {
  // This is more than a question: it counts the request, so it must be asked once per call.
  if (!OrvoInterstitialTimer::Instance().CanShow(type)) {
    pm::Log::Info("[OrvoSDKManager] time too short, can't show iv");
    if (callback) callback();
    return;
  }
  pm::Log::Info("[OrvoSDKManager] PlayInterstitialAd");
  OrvoAdManager::Instance().ShowInterstitial(
      [callback = std::move(callback)](OrvoIntersitialStatus status) {
        switch (status) {
          case OrvoIntersitialStatus::FAIL:
            pm::Log::Info("[OrvoSDKManager] iv show fail");
            if (callback) callback();
            break;
          case OrvoIntersitialStatus::CLOSE:
            pm::Log::Info("[OrvoSDKManager] close iv");
            // Counted on CLOSE, so an advert that failed to show is not included.
            AutoIntersititialManager::Instance().InterstitialShowCount += 1;
            if (callback) callback();
            OrvoInterstitialTimer::Instance().StartTimer();
            break;
          case OrvoIntersitialStatus::SHOW: break;
        }
      },
      adPos);
}

// Asking can have an effect: when no rewarded advert is ready, the advert manager starts a load.
bool OrvoSDKManager::IsReadyRewardAd() { return OrvoAdManager::Instance().IsReadyVideo(); }

bool OrvoSDKManager::IsReadyInterstitialAd() { return OrvoAdManager::Instance().IsReadyIntersitial(); }

void OrvoSDKManager::LogEvent(const std::string& eventSort) { OrvoAnalyticsManager::LogEventByUmeng(eventSort); }

}  // namespace Orvo
