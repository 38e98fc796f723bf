#pragma once
#include <functional>
#include <string>

#include "publisher/OrvoIVType.h"

namespace Orvo {

// The advert layer's entry points used by the facade: rewarded adverts go
// to the advert manager, interstitials through the pacing rules first.
class OrvoSDKManager {
 public:
  using IVType = OrvoIVType;

  // The analytics side: the services and login facts, and the online-parameter store the advert layer reads.
  static void initAnalytics();
  // The advert manager: the advert service and the first loads.
  static void initAdsSDK();
  // Exactly one of success (reward earned) and failed (not shown, failed or
  // cancelled) runs for each request, once.
  static void PlayRewardAd(const std::string& adsKey, std::function<void()> success, std::function<void()> failed);
  // `callback` runs once the request is over: refused by the pacing (at
  // once), failed, or closed.
  static void PlayInterstitialAd(const std::string& adPos, std::function<void()> callback, IVType type);
  static bool IsReadyRewardAd();
  static bool IsReadyInterstitialAd();
  // One event-counting event without parameters.
  static void LogEvent(const std::string& eventSort);
};

}  // namespace Orvo
