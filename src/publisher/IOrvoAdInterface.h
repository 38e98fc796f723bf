#pragma once
#include <functional>
#include <string>

#include "publisher/OrvoAdStatus.h"

// The advert manager's boundary to the ad-mediation service (OrvoSDKAdapter
// implements it). Results and statuses arrive on the main loop.
class IOrvoAdInterface {
 public:
  using LoadCallback = std::function<void(bool)>;
  virtual ~IOrvoAdInterface() = default;
  virtual void Init() = 0;
  // The callback hears true when loaded, false when loading failed.
  virtual void LoadBanner(LoadCallback _callback) = 0;
  virtual void LoadInterstitial(LoadCallback _callback) = 0;
  virtual void LoadVideo(LoadCallback _callback) = 0;
  virtual void LoadNative(LoadCallback _callback) = 0;
  // SHOW when it plays, FAIL when it cannot; on closing SUCCESS (reward
  // earned) or CANCEL, then CLOSE. `placement` is what the advert is for.
  virtual void ShowVideo(std::function<void(OrvoVideoStatus)> _callback, const std::string& placement) = 0;
  // SHOW, then CLOSE; or FAIL.
  virtual void ShowIntersitial(std::function<void(OrvoIntersitialStatus)> _callback, const std::string& placement) = 0;
  virtual void ShowBanner() = 0;
  virtual void RemoveBanner(bool _clean) = 0;
  virtual void ShowNative(float x, float y, float width, float height) = 0;
  virtual void RemoveNative(bool _isClean) = 0;
  virtual bool IsReadyVideo() = 0;
  virtual bool IsReadyIntersitial() = 0;
  virtual bool IsReadyBanner() = 0;
  virtual bool IsReadyNative() = 0;
};
