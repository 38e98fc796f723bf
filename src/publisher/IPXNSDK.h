#pragma once
#include <functional>
#include <string>

#include "publisher/OrvoSDKManager.h"

// What the facade forwards to: the publisher's implementation of the advert,
// analytics and remote-configuration services.
class IPXNSDK {
 public:
  virtual ~IPXNSDK() = default;
  virtual void InitSDK(std::function<void()> initCallback) = 0;
  virtual void PlayRewardAd(const std::string& adPos, std::function<void(bool)> rewardCallback,
                            std::function<void()> playFailedCallback) = 0;
  virtual void PlayInterstitialAd(const std::string& adPos, std::function<void()> callback,
                                  Orvo::OrvoSDKManager::IVType ivType) = 0;
  virtual bool IsReadyInterstitialAd() = 0;
  virtual bool IsReadyRewardAd() = 0;
  virtual std::string GetConfigStr(const std::string& key, const std::string& def) = 0;
  virtual int GetConfigInt(const std::string& key, int def) = 0;
};
