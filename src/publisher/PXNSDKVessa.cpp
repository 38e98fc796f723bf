#include "publisher/PXNSDKVessa.h"

#include "platform/services/Services.h"
#include "publisher/AutoIntersititialManager.h"
#include "publisher/FirebaseTool.h"
#include "publisher/OrvoAdManager.h"
#include "publisher/OrvoAnalyticsManager.h"
#include "publisher/OrvoLogType.h"

namespace Orvo {

void PXNSDKVessa::InitSDK(std::function<void()> initCallback) {
  mInitCallback = std::move(initCallback);
  OrvoSDKManager::initAnalytics();
  OrvoSDKManager::initAdsSDK();
  if (mInitCallback) mInitCallback();
  AutoIntersititialManager::Instance().requestInterstitial = [] {
    OrvoSDKManager::PlayInterstitialAd("autoShowIntersititial", nullptr, OrvoSDKManager::IVType::IV1);
  };
}

void PXNSDKVessa::PlayRewardAd(const std::string& adPos, std::function<void(bool)> rewardCallback,
                               std::function<void()> playFailedCallback) {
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
  for (const auto& [key, value] : params)
    if (key.empty() || value.empty()) return;
  OrvoAnalyticsManager::LogEventByUmeng(eventSort, params);
}

void PXNSDKVessa::LogRewardAdBtnShow(const std::string& pos) { OrvoAnalyticsManager::LogEventByUmengAdShow(pos); }

void PXNSDKVessa::LogTrackingEvent(TrackingEventType eventType) {
  OrvoAnalyticsManager::LogEvent(OrvoLogType::Tenjin, TrackingEventTypeName(eventType), "");
}

void PXNSDKVessa::SetGameFocusListener(std::function<void(bool)> gameFocusAction) {
  OrvoAdManager::Instance().SetGameFocusAction(std::move(gameFocusAction));
}

void PXNSDKVessa::NotifyGameStart(const std::string& level) {
  auto* clock = pm::Services::Get().clock.get();
  stageStart_ = clock ? clock->UtcNowSeconds() : 0;
  LogEvent("stage_start", {{"stage_level", level}});
}

void PXNSDKVessa::NotifyGameEnd(const std::string& level, bool win) {
  auto* clock = pm::Services::Get().clock.get();
  int64_t seconds = clock ? clock->UtcNowSeconds() - stageStart_ : 0;
  EventParams time = {{"stage_level", level}, {"time_long", std::to_string(seconds < 0 ? 0 : seconds)}};
  // The success and failure events log their own stage time too.
  LogEvent("stage_time", time);
  LogEvent("stage_time", time);
  LogEvent(win ? "stage_success" : "stage_failure", {{"stage_level", level}});
}

}  // namespace Orvo
