#include "publisher/PXNSDKVessa.h"

#include "publisher/AutoIntersititialManager.h"
#include "publisher/FirebaseTool.h"

namespace Orvo {

void PXNSDKVessa::InitSDK(std::function<void()> initCallback) {
  mInitCallback = std::move(initCallback);
  // The analytics routing and the advert manager's own start-up join here
  // with the publisher layers; the stand-in services need none.
  if (mInitCallback) mInitCallback();
  AutoIntersititialManager::Instance();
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

}  // namespace Orvo
