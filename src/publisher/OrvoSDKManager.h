#pragma once
#include <functional>
#include <string>

namespace Orvo {

// The advert layer's entry points used by the facade. Pacing and the advert
// manager with its retries and events sit behind these (advert layer issue);
// here requests go straight to the ad-mediation service.
class OrvoSDKManager {
 public:
  enum class IVType : int { IV1 = 0, IV2 = 1, MAX = 2 };

  // Exactly one of success (reward earned) and failed (not shown or
  // cancelled) runs, later, on the main loop.
  static void PlayRewardAd(const std::string& adsKey, std::function<void()> success, std::function<void()> failed);
  // `callback` runs when the interstitial fails or closes.
  static void PlayInterstitialAd(const std::string& adPos, std::function<void()> callback, IVType type);
  static bool IsReadyRewardAd();
  static bool IsReadyInterstitialAd();
};

}  // namespace Orvo
