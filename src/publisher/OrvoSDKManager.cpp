#include "publisher/OrvoSDKManager.h"

#include "platform/engine/Log.h"
#include "platform/services/Services.h"
#include "publisher/AutoIntersititialManager.h"
#include "publisher/FirebaseTool.h"
#include "publisher/OrvoAdInfo.h"

namespace Orvo {

namespace {
// An advert on screen earns what the network reports for it.
void RecordRevenue(const pm::AdNetwork& ads, const char* adType) {
  auto shown = ads.LastImpression();
  if (!shown) return;
  OrvoAdInfo info{shown->networkName, shown->adUnitId, shown->revenue};
  FirebaseTool::Instance().RecordAdRevenue(&info, adType);
}
}  // namespace

void OrvoSDKManager::PlayRewardAd(const std::string& adsKey, std::function<void()> success,
                                  std::function<void()> failed) {
  pm::Log::Info("[OrvoSDKManager] PlayRewardAd -----  adsKey:", adsKey);
  pm::AdNetwork* ads = pm::Services::Get().adNetwork.get();
  if (!ads) {
    pm::Log::Error("[OrvoSDKManager] no advert network");
    if (failed) failed();
    return;
  }
  ads->ShowRewarded(adsKey, [ads, success = std::move(success), failed = std::move(failed)](pm::AdStatus s) {
    switch (s) {
      case pm::AdStatus::Success:
        pm::Log::Info("[OrvoSDKManager] RV get reward");
        if (success) success();
        break;
      case pm::AdStatus::Fail:
      case pm::AdStatus::Cancel:
        pm::Log::Info("[OrvoSDKManager] RV not get reward");
        if (failed) failed();
        break;
      case pm::AdStatus::Show: RecordRevenue(*ads, "rv"); break;
      case pm::AdStatus::Close: break;
    }
  });
}

void OrvoSDKManager::PlayInterstitialAd(const std::string& adPos, std::function<void()> callback, IVType) {
  pm::AdNetwork* ads = pm::Services::Get().adNetwork.get();
  if (!ads) {
    pm::Log::Error("[OrvoSDKManager] no advert network");
    if (callback) callback();
    return;
  }
  pm::Log::Info("[OrvoSDKManager] PlayInterstitialAd");
  ads->ShowInterstitial(adPos, [ads, callback = std::move(callback)](pm::AdStatus s) {
    switch (s) {
      case pm::AdStatus::Show: RecordRevenue(*ads, "iv"); break;
      case pm::AdStatus::Fail:
        pm::Log::Info("[OrvoSDKManager] iv show fail");
        if (callback) callback();
        break;
      case pm::AdStatus::Close:
        pm::Log::Info("[OrvoSDKManager] close iv");
        AutoIntersititialManager::Instance().InterstitialShowCount += 1;
        if (callback) callback();
        break;
      default: break;
    }
  });
}

bool OrvoSDKManager::IsReadyRewardAd() {
  auto* ads = pm::Services::Get().adNetwork.get();
  return ads && ads->IsRewardedReady();
}

bool OrvoSDKManager::IsReadyInterstitialAd() {
  auto* ads = pm::Services::Get().adNetwork.get();
  return ads && ads->IsInterstitialReady();
}

}  // namespace Orvo
