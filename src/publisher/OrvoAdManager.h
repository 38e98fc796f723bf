#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/services/AdNetwork.h"
#include "publisher/IOrvoAdInterface.h"
#include "publisher/OrvoVideoPlace.h"
#include "publisher/SceneSingleton.h"

// Loads and shows interstitial and rewarded adverts through the advert
// interface: loads ahead and retries a failed load up to three times,
// skips loading without a network, reports advert events to analytics,
// counts the adverts new players see, and pauses the game's sound while an
// advert is on screen. Kept across scene loads.
class OrvoAdManager : public PXNSingleton<OrvoAdManager> {
 public:
  static constexpr const char* kTypeName = "OrvoAdManager";
  static constexpr int kRetries = 3;
  static constexpr float kLoadGap = 2.0f;  // between the first rewarded and interstitial loads

  int m_bannerRetryTimes = kRetries, m_intersRetryTimes = kRetries, m_videoRetryTimes = kRetries,
      m_nativeRetryTimes = kRetries;
  bool m_noAds = false;  // this layer's advert-free flag (preference "HasRemoveAds")
  bool m_initialized = false;
  float NativeWidth = 0, NativeHeight = 0;
  IOrvoAdInterface* orvoAds = nullptr;
  std::function<void(bool)> mFocusGameAction;

  void Init();
  // `_extraParam` is the placement.
  void ShowInterstitial(std::function<void(OrvoIntersitialStatus)> callback, const std::string& _extraParam);
  // False (after callback(FAIL)) when no rewarded advert is ready.
  bool ShowVideo(std::function<void(OrvoVideoStatus)> _callback, const OrvoVideoPlace& _videoPlace);
  bool IsReadyIntersitial();
  // Not ready: a load is started.
  bool IsReadyVideo();
  bool IsReadyBanner();
  bool IsReadyNative();
  void LoadInterstitial();
  void LoadVideo();
  void LoadNative() {}
  void LoadBanner();
  void ReloadInterstitial();
  void ReloadVideo();
  void ReloadNative();
  // Banners are never loaded in this game: these two do nothing.
  void ReLoadBanner() {}
  void ShowBanner() {}
  void HideBanner(bool _clean);
  void ForceReloadBanner();
  bool ShowNative(float x, float y, float width, float height);
  void HideNative(bool _clean);
  // Remembers the native advert's size, the first time only.
  void SetNativeBoundsFist(float width, float height);
  void RefreshVIPStatus();
  void SetGameFocusAction(std::function<void(bool)> pGameFocusAction);
  // The game's focus action, or else the sound: paused while out of focus.
  void FocusOnGame(bool pFocus);
  // On the first day of play: counts the advert shown; true once the new player has seen enough.
  bool IncreateVideoAndIntersitialShowCount(bool _video);
  void CheckIn24UploadToConversionValue();

  // The advert handed to the service and not yet closed or failed (what the dump and the bot read).
  struct Showing {
    pm::AdKind kind = pm::AdKind::Interstitial;
    std::string placement;
    uint64_t request = 0;
  };
  const std::optional<Showing>& showing() const { return showing_; }
  // Adverts of that kind that started playing in this run.
  int shown(pm::AdKind kind) const { return shown_[static_cast<size_t>(kind)]; }

 private:
  void LoadAds();
  void IntersitialStatus(OrvoIntersitialStatus status, uint64_t request, const std::string& placement,
                         const std::function<void(OrvoIntersitialStatus)>& callback);
  void VideoStatus(OrvoVideoStatus status, uint64_t request, const std::string& placement,
                   const std::function<void(OrvoVideoStatus)>& callback);
  void Shown(pm::AdKind kind, const std::string& placement);
  void Ended(uint64_t request);
  uint64_t Handing(pm::AdKind kind, const std::string& placement);
  bool OnScreen() const;
  std::optional<Showing> showing_;
  uint64_t requests_ = 0;
  int shown_[pm::kAdKinds] = {};
  uint32_t loadSequence_ = 0;  // a loaded interstitial makes the start-up's pending load needless
};
