/*
 * Connects the facade's interface to the advert, analytics, remote-parameter and stage-event
 * classes. InitSDK brings up analytics before adverts, because the advert layer reads its online
 * parameters from the store the analytics side sets up. After that each call is passed to the
 * class responsible for it, with adaptation only for reward callbacks, blank event data and the
 * order of the events that end a level.
 */
#include "publisher/PXNSDKVessa.h"

#include "publisher/AutoIntersititialManager.h"
#include "publisher/FirebaseTool.h"
#include "publisher/OnlineParamRules.h"
#include "publisher/OrvoAdManager.h"
#include "publisher/OrvoAnalyticsManager.h"
#include "publisher/OrvoStageCommonEvent.h"
#include "publisher/OrvoUtils.h"

namespace Orvo {

void PXNSDKVessa::InitSDK(std::function<void()> initCallback) {
  mInitCallback = std::move(initCallback);
  OrvoSDKManager::initAnalytics();
  OrvoSDKManager::initAdsSDK();
  // Runs after both services have been started but before the automatic interstitial request is
  // hooked up below.
  if (mInitCallback) mInitCallback();
  // Automatic interstitials take the same route as requested ones, pacing included; no one waits
  // for their end, hence the null callback.
  AutoIntersititialManager::Instance().requestInterstitial = [] {
    OrvoSDKManager::PlayInterstitialAd("autoShowIntersititial", nullptr, OrvoSDKManager::IVType::IV1);
  };
}

void PXNSDKVessa::PlayRewardAd(const std::string& adPos, std::function<void(bool)> rewardCallback,
                               std::function<void()> playFailedCallback) {
  // The advert layer's success callback takes no argument, so this wrapper supplies true. It never
  // passes false: a request that fails reaches only playFailedCallback.
  auto success = [rewardCallback = std::move(rewardCallback)] {
    if (rewardCallback) rewardCallback(true);
  };
  OrvoSDKManager::PlayRewardAd(adPos, std::move(success), std::move(playFailedCallback));
}

void PXNSDKVessa::PlayInterstitialAd(const std::string& adPos, std::function<void()> callback,
                                     OrvoSDKManager::IVType ivType) {
  OrvoSDKManager::PlayInterstitialAd(adPos, std::move(callback), ivType);
}

std::string PXNSDKVessa::GetConfigStr(const std::string& key, const std::string& def) {
  return FirebaseTool::Instance().GetString(key, def);
}

int PXNSDKVessa::GetConfigInt(const std::string& key, int def) { return FirebaseTool::Instance().GetInt(key, def); }

void PXNSDKVessa::LogEvent(const std::string& eventSort, const EventParams& params) {
  // An event with a blank name, key or value is not worth sending.
  if (eventSort.empty()) return;
  // One blank entry drops the whole event: {"level", "3"} with {"mode", ""} sends nothing, not
  // even the level.
  for (const auto& [key, value] : params)
    if (key.empty() || value.empty()) return;
  if (params.empty())
    OrvoAnalyticsManager::LogEventByUmeng(eventSort);
  else
    OrvoAnalyticsManager::LogEventByUmeng(eventSort, params);
}

void PXNSDKVessa::NotifyGameStart(const std::string& level) { OrvoStageCommonEvent::StageStartEvent(level); }

void PXNSDKVessa::NotifyGameEnd(const std::string& level, bool win) {
  // The success and failure events log their own stage time too.
  OrvoStageCommonEvent::StageTimeEvent(level);
  // A won level therefore sends stage_time, stage_time, stage_success, in that order.
  if (win) {
    OrvoStageCommonEvent::StageSuccessEvent(level);
    // Milestones compare level numbers, so a level text that yields no whole number skips the
    // check. The false leaves out the advert-count milestone.
    if (auto n = OnlineParamRules::Int(level)) OrvoUtils::CheckPassLvAndAdEvent(static_cast<int>(*n), false);
  } else {
    OrvoStageCommonEvent::StageFailureEvent(level);
  }
}

void PXNSDKVessa::LogRewardAdBtnShow(const std::string& pos) { OrvoAnalyticsManager::LogEventByUmengAdShow(pos); }

void PXNSDKVessa::LogTrackingEvent(TrackingEventType type) {
  OrvoAnalyticsManager::LogEvent(OrvoLogType::Tenjin, std::string(TrackingEventTypeName(type)));
}

void PXNSDKVessa::SetGameFocusListener(std::function<void(bool)> gameFocusAction) {
  OrvoAdManager::Instance().SetGameFocusAction(std::move(gameFocusAction));
}

}  // namespace Orvo
