/*
 * Passes load and show requests on to the advert manager and brings the hub's events back to
 * whoever asked. Each kind of request has one callback slot: the request fills it, and the
 * matching event empties it before calling, so a callback may start the next request at once. A
 * show's slot survives the SHOW status and is emptied by the final one. Init must come before any
 * request, since it registers the handlers that give the answers.
 */
#include "publisher/OrvoSDKAdapter.h"

#include "platform/engine/Log.h"
#include "publisher/QZAdManager.h"
#include "publisher/QZUniversalFunc.h"

namespace {
// Tells the request's callback, if one is stored; a final status lets go of it first.
template <class Status>
void Report(std::function<void(Status)>& slot, Status status, bool final) {
  // An empty slot means the request already had its final status, or none was made.
  if (!slot) return;
  if (!final) {
    slot(status);
    return;
  }
  // Moved out and cleared before the call: the callback may ask for another advert, which fills
  // the slot again, and clearing afterwards would wipe out that new callback.
  auto callback = std::move(slot);
  slot = nullptr;
  callback(status);
}

// Runs `fn` on the adapter of this process, if there still is one.
template <class F>
auto OnAdapter(F fn) {
  // Looks the adapter up at each event instead of holding a pointer, so an event that comes after
  // the adapter is gone does nothing. The event's arguments, if it has some, follow the adapter.
  return [fn](auto&&... args) {
    if (OrvoSDKAdapter* a = OrvoSDKAdapter::Existing()) fn(*a, args...);
  };
}
}  // namespace

void OrvoSDKAdapter::Init() {
  pm::Log::Info("[OrvoSDKAdapter] init");
  // Registered before the manager starts, so that an event raised during its start-up already
  // finds a handler.
  RegisterHandlers();
  QZAdManager::Instance().InitSDK("", "");
}

void OrvoSDKAdapter::RegisterHandlers() {
  // Init may run again; a second set of handlers would have each event handled twice.
  if (registered_) return;  // the hub and this adapter last as long as the process
  registered_ = true;
  QZUniversalFunc& hub = QZUniversalFunc::Get();
  // Native banners and plain banners share one flag and one load slot, so the first result of
  // either kind answers a waiting banner load.
  hub.onSetNativeBannerListener_onAdLoaded.Add(OnAdapter([](OrvoSDKAdapter& a) {
    a.m_bannerLoaded = true;
    LoadResult(a.m_bannerLoadCallback, true);
  }));
  hub.onSetNativeBannerListener_onAdLoadFail.Add(OnAdapter([](OrvoSDKAdapter& a) {
    pm::Log::Info("[OrvoSDKAdapter] onNativeBannerAdLoadFail.");
    LoadResult(a.m_bannerLoadCallback, false);
  }));
  hub.onSetBannerListener_onAdLoaded.Add(OnAdapter([](OrvoSDKAdapter& a) {
    a.m_bannerLoaded = true;
    LoadResult(a.m_bannerLoadCallback, true);
  }));
  hub.onSetBannerListener_onAdFailedToLoad.Add(
      OnAdapter([](OrvoSDKAdapter& a) { LoadResult(a.m_bannerLoadCallback, false); }));
  hub.onSetNativeListener_onAdLoaded.Add(OnAdapter([](OrvoSDKAdapter& a) {
    pm::Log::Info("[OrvoSDKAdapter] onNativeAdLoaded ----");
    LoadResult(a.m_nativeLoadCallback, true);
  }));
  hub.onSetNativeListener_onAdFailedToLoad.Add(OnAdapter([](OrvoSDKAdapter& a) {
    pm::Log::Info("[OrvoSDKAdapter] onNativeAdLoadFail ----");
    LoadResult(a.m_nativeLoadCallback, false);
  }));
  // The one event here that carries a text: it tells whether the reward was earned, and
  // RewardedClosed turns it into two statuses.
  hub.onSetRewardListener_onRewardedVideoAdClosed.Add(
      OnAdapter([](OrvoSDKAdapter& a, const std::string& isReward) { a.RewardedClosed(isReward); }));
  hub.onSetRewardListener_onRewardedVideoAdFailedToLoad.Add(
      OnAdapter([](OrvoSDKAdapter& a) { LoadResult(a.m_videoLoadCallback, false); }));
  hub.onSetRewardListener_onRewardedVideoAdLoaded.Add(
      OnAdapter([](OrvoSDKAdapter& a) { LoadResult(a.m_videoLoadCallback, true); }));
  hub.onSetRewardListener_onRewardedVideoAdPlayFail.Add(
      OnAdapter([](OrvoSDKAdapter& a) { a.VideoStatus(OrvoVideoStatus::FAIL); }));
  hub.onSetRewardListener_onRewardedVideoStarted.Add(
      OnAdapter([](OrvoSDKAdapter& a) { a.VideoStatus(OrvoVideoStatus::SHOW); }));
  hub.onSetInterstitialListener_onAdClosed.Add(OnAdapter([](OrvoSDKAdapter& a) {
    pm::Log::Info("[OrvoSDKAdapter]: Interstitial ad close.");
    a.InterstitialStatus(OrvoIntersitialStatus::CLOSE);
  }));
  hub.onSetInterstitialListener_onAdFailedToLoad.Add(
      OnAdapter([](OrvoSDKAdapter& a) { LoadResult(a.m_intersitialLoadCallback, false); }));
  hub.onSetInterstitialListener_onAdLoaded.Add(
      OnAdapter([](OrvoSDKAdapter& a) { LoadResult(a.m_intersitialLoadCallback, true); }));
  hub.onSetInterstitialListener_onShowFailed.Add(
      OnAdapter([](OrvoSDKAdapter& a) { a.InterstitialStatus(OrvoIntersitialStatus::FAIL); }));
  hub.onSetInterstitialListener_onShowSuccess.Add(OnAdapter([](OrvoSDKAdapter& a) {
    pm::Log::Info("[OrvoSDKAdapter]: Interstitial ad show.");
    a.InterstitialStatus(OrvoIntersitialStatus::SHOW);
  }));
}

void OrvoSDKAdapter::LoadResult(LoadCallback& slot, bool loaded) {
  // A load has one result: the callback goes with it.
  LoadCallback callback = std::move(slot);
  // A moved-from std::function is not sure to be empty, so the slot is cleared explicitly. This
  // happens before the call because the callback may start a new load, as a retry does, and fill
  // the slot again.
  slot = nullptr;
  if (callback) callback(loaded);
}

bool OrvoSDKAdapter::IsReadyIntersitial() {
  // Existing rather than Instance: a question about readiness does not create the manager, and
  // without one the answer is no.
  QZAdManager* m = QZAdManager::Existing();
  return m && m->IsReadyinterstitial();
}

bool OrvoSDKAdapter::IsReadyVideo() {
  QZAdManager* m = QZAdManager::Existing();
  return m && m->IsReadyVideo();
}

void OrvoSDKAdapter::ShowIntersitial(std::function<void(OrvoIntersitialStatus)> callback,
                                     const std::string& placement) {
  // Stored before the manager is called, so a status reported during that call still reaches this
  // request. A callback left from an earlier request is replaced and hears nothing more.
  m_intersitialShowCallback = std::move(callback);
  QZAdManager::Instance().Showinterstitial(placement);
}

void OrvoSDKAdapter::ShowVideo(std::function<void(OrvoVideoStatus)> callback, const std::string& placement) {
  m_videoShowCallback = std::move(callback);
  QZAdManager::Instance().ShowVideo(placement);
}

void OrvoSDKAdapter::InterstitialStatus(OrvoIntersitialStatus status) {
  // SHOW is the only status that keeps the callback, because CLOSE is still to come.
  Report(m_intersitialShowCallback, status, status != OrvoIntersitialStatus::SHOW);
}

void OrvoSDKAdapter::VideoStatus(OrvoVideoStatus status) {
  // FAIL is the final status that comes this way; a normal close goes through RewardedClosed.
  Report(m_videoShowCallback, status, status != OrvoVideoStatus::SHOW);
}

// Only the exact text "True" pays; other texts, "true" among them, report CANCEL.
void OrvoSDKAdapter::RewardedClosed(const std::string& isReward) {
  pm::Log::Info("[OrvoSDKAdapter]: reward ad close, isReward : ", isReward);
  if (!m_videoShowCallback) return;
  // Taken into a local because it is called twice. If the first call asks for another advert, that
  // request's callback goes into the empty slot and the CLOSE below still goes to the old one.
  auto callback = std::move(m_videoShowCallback);
  m_videoShowCallback = nullptr;
  // Whether it paid, then that it closed: the close is the last word.
  callback(isReward == "True" ? OrvoVideoStatus::SUCCESS : OrvoVideoStatus::CANCEL);
  callback(OrvoVideoStatus::CLOSE);
}

void OrvoSDKAdapter::ShowBanner() {
  if (m_bannerHasShowed) return;
  pm::Log::Info("[OrvoSDKAdapter] no banners on this target");
}

void OrvoSDKAdapter::ShowNative(float, float, float, float) {
  pm::Log::Info("[OrvoSDKAdapter] no native adverts on this target");
}

void OrvoSDKAdapter::LoadInterstitial(LoadCallback callback) {
  // One slot for each kind: a second load before the first result replaces the callback, and the
  // result then goes to the later caller alone.
  m_intersitialLoadCallback = std::move(callback);
  QZAdManager::Instance().Loadinterstitial();
}

void OrvoSDKAdapter::LoadVideo(LoadCallback callback) {
  m_videoLoadCallback = std::move(callback);
  QZAdManager::Instance().LoadVideo();
}

void OrvoSDKAdapter::LoadBanner(LoadCallback callback) {
  // No load is started here; the callback waits in the slot for a banner event from the hub.
  m_bannerLoadCallback = std::move(callback);
  pm::Log::Info("[OrvoSDKAdapter] no banners on this target");
}

void OrvoSDKAdapter::LoadNative(LoadCallback callback) {
  pm::Log::Info("[OrvoSDKAdapter]  LoadNative -------");
  // Kept in the same way, until a native load event from the hub.
  m_nativeLoadCallback = std::move(callback);
}

void OrvoSDKAdapter::RemoveBanner(bool clean) {
  pm::Log::Info("in OrvoSDKAdapter, RemoveBanner , _clean : ", clean ? "True" : "False");
}

void OrvoSDKAdapter::initSuccess() { pm::Log::Info("[OrvoSDKAdapter]: sdk init succ"); }
void OrvoSDKAdapter::initFail() { pm::Log::Info("[OrvoSDKAdapter]: sdk init Fail."); }
