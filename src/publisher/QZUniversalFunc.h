#pragma once
#include <string>

#include "platform/engine/Delegate.h"

// The event hub between the platform advert manager and the adapter: one
// multicast slot per advert event, in the platform plug-ins' order. A
// platform manager invokes a slot only when something listens there. One
// hub per process (a restart starts with empty slots).
class QZUniversalFunc {
 public:
  using Slot = pm::Delegate<>;
  static QZUniversalFunc& Get();

  Slot onSetBannerListener_onAdLoaded;
  Slot onSetBannerListener_onAdFailedToLoad;
  Slot onSetBannerListener_onShowSuccess;
  Slot onSetBannerListener_onClick;
  Slot onSetBannerListener_onAdClosed;

  Slot onSetInterstitialListener_onAdLoaded;
  Slot onSetInterstitialListener_onAdFailedToLoad;
  Slot onSetInterstitialListener_onShowSuccess;
  Slot onSetInterstitialListener_onShowFailed;
  Slot onSetInterstitialListener_onAdClosed;
  Slot onSetInterstitialListener_onClick;
  Slot onSetIntersititalAdsEndPlaying;
  Slot onSetInterstitialListener_onFailedToPlay;
  Slot onSetInterstitialListener_onStartPlayVideo;
  Slot onSetInterstitialListener_onEndPlaying;

  Slot onSetNativeListener_onAdLoaded;
  Slot onSetNativeListener_onAdFailedToLoad;
  Slot onSetNativeListener_onClick;
  Slot onSetNativeListener_onShowSuccess;

  Slot onSetRewardListener_onRewardedVideoAdLoaded;
  Slot onSetRewardListener_onRewardedVideoAdFailedToLoad;
  Slot onSetRewardListener_onRewardedVideoStarted;
  // "True" when the advert granted its reward, "False" otherwise.
  pm::Delegate<const std::string&> onSetRewardListener_onRewardedVideoAdClosed;
  Slot onSetRewardListener_onRewardedVideoClickAd;
  Slot onSetRewardListener_onRewardedVideoAdEnd;
  Slot onSetRewardListener_onRewardedVideoAdPlayFail;
  Slot onSetRewardListener_onRewarded;

  Slot onSetSplashListener_onAdLoaded;
  Slot onSetSplashListener_onAdLoadFail;
  Slot onSetSplashListener_onAdDidShow;
  Slot onSetSplashListener_onAdDidClick;
  Slot onSetSplashListener_onAdDidClose;

  Slot onSetNativeBannerListener_onAdLoaded;
  Slot onSetNativeBannerListener_onAdLoadFail;

  // Invokes a slot if anything listens there.
  template <class... A, class... B>
  static void Raise(pm::Delegate<A...>& slot, const B&... args) {
    if (!slot.empty()) slot.Invoke(args...);
  }
};
