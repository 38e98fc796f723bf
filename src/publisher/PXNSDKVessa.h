/*
 * Declares the concrete service object that PXNSDKManager creates and then reaches only through
 * the IPXNSDK interface. It keeps no advert or analytics state of its own: the calls go on to
 * shared managers and static classes, and InitSDK has to run first to start them.
 */
#pragma once
#include "publisher/IPXNSDK.h"

namespace Orvo {

// The publisher's implementation behind the facade.
class PXNSDKVessa : public IPXNSDK {
 public:
  // Set by InitSDK and not cleared after it has run, so whatever the callback captured lives as
  // long as this object or until the next InitSDK.
  std::function<void()> mInitCallback;

  void InitSDK(std::function<void()> initCallback) override;
  void PlayRewardAd(const std::string& adPos, std::function<void(bool)> rewardCallback,
                    std::function<void()> playFailedCallback) override;
  void PlayInterstitialAd(const std::string& adPos, std::function<void()> callback,
                          OrvoSDKManager::IVType ivType) override;
  bool IsReadyInterstitialAd() override { return OrvoSDKManager::IsReadyInterstitialAd(); }
  bool IsReadyRewardAd() override { return OrvoSDKManager::IsReadyRewardAd(); }
  std::string GetConfigStr(const std::string& key, const std::string& def) override;
  int GetConfigInt(const std::string& key, int def) override;
  void LogEvent(const std::string& eventSort, const EventParams& params) override;
  void NotifyGameStart(const std::string& level) override;
  void NotifyGameEnd(const std::string& level, bool win) override;
  void LogRewardAdBtnShow(const std::string& pos) override;
  void LogTrackingEvent(TrackingEventType type) override;
  void SetGameFocusListener(std::function<void(bool)> gameFocusAction) override;
};

}  // namespace Orvo
