#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "publisher/OrvoSDKManager.h"
#include "publisher/TrackingEventType.h"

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
  using EventParams = std::vector<std::pair<std::string, std::string>>;
  // One analytics event with its text parameters.
  virtual void LogEvent(const std::string& eventSort, const EventParams& params) = 0;
  // A map (stage) starts or ends.
  virtual void NotifyGameStart(const std::string& level) = 0;
  virtual void NotifyGameEnd(const std::string& level, bool win) = 0;
  // "ad_button_show" {"ad_position": pos}; nothing for an empty placement.
  virtual void LogRewardAdBtnShow(const std::string& pos) = 0;
  // The tracking event's name to the attribution service.
  virtual void LogTrackingEvent(TrackingEventType type) = 0;
  // Replaces pausing the sound while an advert is on screen.
  virtual void SetGameFocusListener(std::function<void(bool)> gameFocusAction) = 0;
};
