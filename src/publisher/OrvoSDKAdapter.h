#pragma once
#include <functional>
#include <string>

#include "publisher/IOrvoAdInterface.h"
#include "publisher/NormalSingleton.h"

// The advert interface over the platform advert manager: turns the
// manager's requests into calls on it and the hub's events back into load
// results and show statuses. One per process.
//
// A show request's status callback is kept until a final status (FAIL, or
// CLOSE) and then let go of, so a late or repeated event reaches nobody
// (the manager asks for one advert at a time). A rewarded advert reports
// SUCCESS or CANCEL before CLOSE.
class OrvoSDKAdapter : public IOrvoAdInterface, public NormalSingleton<OrvoSDKAdapter> {
 public:
  bool m_bannerHasShowed = false;
  bool m_bannerLoaded = false;
  LoadCallback m_bannerLoadCallback, m_intersitialLoadCallback, m_videoLoadCallback, m_nativeLoadCallback;
  std::function<void(OrvoVideoStatus)> m_videoShowCallback;
  std::function<void(OrvoIntersitialStatus)> m_intersitialShowCallback;

  void Init() override;
  bool IsReadyIntersitial() override;
  bool IsReadyVideo() override;
  bool IsReadyBanner() override { return m_bannerLoaded; }
  // No native adverts on these targets.
  bool IsReadyNative() override { return false; }
  void ShowIntersitial(std::function<void(OrvoIntersitialStatus)> callback, const std::string& placement) override;
  void ShowVideo(std::function<void(OrvoVideoStatus)> callback, const std::string& placement) override;
  // Banners and natives are not served on these targets: the requests are logged and go no further.
  void ShowBanner() override;
  void ShowNative(float x, float y, float width, float height) override;
  void LoadInterstitial(LoadCallback callback) override;
  void LoadVideo(LoadCallback callback) override;
  void LoadBanner(LoadCallback callback) override;
  void LoadNative(LoadCallback callback) override;
  void RemoveBanner(bool clean) override;
  void RemoveNative(bool) override {}
  void initSuccess();
  void initFail();

 private:
  void RegisterHandlers();
  static void LoadResult(LoadCallback& slot, bool loaded);
  void InterstitialStatus(OrvoIntersitialStatus status);
  void VideoStatus(OrvoVideoStatus status);
  void RewardedClosed(const std::string& isReward);
  bool registered_ = false;
};
