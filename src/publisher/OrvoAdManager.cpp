/*
 * Runs the game's adverts on top of the mediation adapter: it loads them, shows them and reacts to
 * the statuses that come back. Init must run first, since it sets orvoAds; until then loads do
 * nothing and show requests fail. Rewarded videos and interstitials share one slot, showing_,
 * taken when a request goes to the adapter and freed when that request closes or fails. While an
 * advert plays, the game's sound and the automatic interstitial timer are held. Retry counters
 * limit how often a failed load is repeated.
 */
#include "publisher/OrvoAdManager.h"

#include <cmath>
#include <cstdlib>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scheduler.h"
#include "platform/services/Services.h"
#include "publisher/AutoIntersititialManager.h"
#include "publisher/FirebaseTool.h"
#include "publisher/OrvoAnalyticsManager.h"
#include "publisher/OrvoInnerParamKey.h"
#include "publisher/OrvoLogType.h"
#include "publisher/OrvoSDKAdapter.h"
#include "publisher/OrvoUtils.h"
#include "publisher/OrvoUtilsInner.h"
#include "publisher/StaticOtherConfig.h"

namespace {

// Without a reachability service the network is taken as reachable, so loads are still attempted.
bool Reachable() {
  const pm::Reachability* r = pm::Services::Get().reachability.get();
  return !r || r->Get() != pm::NetworkReachability::NotReachable;
}

void Event(const std::string& name) { OrvoAnalyticsManager::LogEventByUmeng(name); }
void Event(const std::string& name, const std::string& placement) {
  OrvoAnalyticsManager::LogEventByUmeng(name, {{"ad_position", placement}});
}

// Uses Existing so that pausing does nothing when there is no automatic interstitial manager.
void AutoTimerPaused(bool paused) {
  if (AutoIntersititialManager* a = AutoIntersititialManager::Existing()) a->PauseTimer(paused);
}

// Missing, unreadable or non-finite text gives 0, which SetNativeBoundsFist takes as "no size
// saved yet".
float StoredFloat(const char* key) {
  std::string text = OrvoUtils::GetPlayerPrefsStringByKey(key, "0");
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  return end != text.c_str() && std::isfinite(v) ? v : 0.0f;
}

}  // namespace

void OrvoAdManager::Init() {
  // The log is on unless the build says otherwise (a host may have quietened it for a while).
  if (!StaticOtherConfig::IsDebugLog) pm::Log::SetEnabled(false);
  // The log switch above is applied on every call; the rest of the set-up runs once.
  if (m_initialized) return;
  m_initialized = true;
  m_noAds = OrvoUtils::GetPlayerPrefsIntByKey("HasRemoveAds", 0) != 0;
  NativeWidth = StoredFloat("NativeWidthSaved");
  NativeHeight = StoredFloat("NativeHeightSaved");
  orvoAds = &OrvoSDKAdapter::Instance();
  orvoAds->Init();
  pm::Log::Info("[OrvoAdManager] before loadads.");
  LoadAds();
}

void OrvoAdManager::LoadAds() {
  pm::Log::Info("[OrvoAdManager] IEnumerator LoadAds.");
  pm::Log::Info("[OrvoAdManager] 初始化激励视频");
  LoadVideo();
  // The first interstitial load waits kLoadGap seconds behind the video. The captured sequence
  // cancels it if another call has loaded one meanwhile: captured at 0, a successful load moves
  // loadSequence_ to 1 and the delayed step returns. A failed load leaves the sequence alone.
  pm::Engine::Get().scheduler().AfterSeconds(this, kLoadGap, [this, sequence = loadSequence_] {
    if (sequence != loadSequence_) return;
    pm::Log::Info("[OrvoAdManager] 初始化插屏");
    LoadInterstitial();
  });
}

// ---------------------------------------------------------------- loading

void OrvoAdManager::LoadVideo() {
  if (!Reachable()) {
    pm::Log::Info("Orvo: Don't load video for NetworkReachability.NotReachable");
    return;
  }
  if (!orvoAds) return;
  // The handle gives null once the manager is gone, so a late result is dropped instead of
  // reaching a dead object.
  orvoAds->LoadVideo([me = pm::Handle<OrvoAdManager>::From(this)](bool loaded) {
    OrvoAdManager* m = me.get();
    if (!m) return;
    if (loaded)
      m->m_videoRetryTimes = kRetries;
    else
      m->ReloadVideo();
  });
}

// Called when a load fails. With 2 retries left, the next two failures each load again, and the
// third refills the counter and stops, which ends the chain. Being offline also stops it, but
// leaves the counter as it is. A successful load refills the counter.
void OrvoAdManager::ReloadVideo() {
  pm::Log::Info("Orvo: ReLoadVideo, times : ", m_videoRetryTimes);
  if (!Reachable()) {
    pm::Log::Info("Orvo: Don't Reload video for NetworkReachability.NotReachable");
    return;
  }
  if (m_videoRetryTimes <= 0) {
    // Loading resumes with the next show attempt or advert close.
    m_videoRetryTimes = kRetries;
    return;
  }
  --m_videoRetryTimes;
  LoadVideo();
}

void OrvoAdManager::LoadInterstitial() {
  if (!Reachable()) {
    pm::Log::Info("Orvo: Don't load interstitial for NetworkReachability.NotReachable");
    return;
  }
  if (!orvoAds) return;
  orvoAds->LoadInterstitial([me = pm::Handle<OrvoAdManager>::From(this)](bool loaded) {
    OrvoAdManager* m = me.get();
    if (!m) return;
    if (loaded) {
      pm::Log::Info("加载插屏广告成功");
      m->m_intersRetryTimes = kRetries;
      ++m->loadSequence_;
      return;
    }
    pm::Log::Info("加载插屏广告失败，重新加载：", m->m_intersRetryTimes);
    m->ReloadInterstitial();
  });
}

void OrvoAdManager::ReloadInterstitial() {
  pm::Log::Info("Orvo: ReLoadInterstitial, times:", m_intersRetryTimes);
  // The counter is refilled as the chain stops, so the next load, after a show attempt or a close,
  // starts with the full number of retries.
  if (m_intersRetryTimes <= 0) {
    m_intersRetryTimes = kRetries;
    return;
  }
  --m_intersRetryTimes;
  LoadInterstitial();
}

void OrvoAdManager::ReloadNative() {
  pm::Log::Info("Orvo: ReloadNative. times : ", m_nativeRetryTimes);
  if (m_nativeRetryTimes <= 0)
    m_nativeRetryTimes = kRetries;
  else
    --m_nativeRetryTimes;
}

void OrvoAdManager::LoadBanner() { pm::Log::Info("Orvo: LoadBanner"); }
void OrvoAdManager::ForceReloadBanner() { pm::Log::Info("Orvo: ForceReloadBanner"); }

void OrvoAdManager::HideBanner(bool _clean) {
  pm::Log::Info("in OrvoAdManager, HideBanner, _clean:", _clean ? "True" : "False");
  if (orvoAds) orvoAds->RemoveBanner(_clean);
}

bool OrvoAdManager::IsReadyBanner() { return orvoAds && orvoAds->IsReadyBanner(); }
bool OrvoAdManager::IsReadyNative() { return orvoAds && orvoAds->IsReadyNative(); }

bool OrvoAdManager::IsReadyIntersitial() {
  bool ready = orvoAds && orvoAds->IsReadyIntersitial();
  pm::Log::Info("[OrvoAdManager] isReadyInter : ", ready ? "True" : "False");
  return ready;
}

// Not a pure query: a false answer also starts a load, so polling this method sends load requests.
// IsReadyIntersitial only asks.
bool OrvoAdManager::IsReadyVideo() {
  if (orvoAds && orvoAds->IsReadyVideo()) {
    pm::Log::Info("[OrvoAdManager] IsReadyVideo = true. ");
    return true;
  }
  LoadVideo();
  pm::Log::Info("[OrvoAdManager] IsReadyVideo = false. ");
  return false;
}

// ---------------------------------------------------------------- showing

bool OrvoAdManager::OnScreen() const {
  // One advert at a time: a request meanwhile is not shown, whatever the service says.
  if (showing_) pm::Log::Info("[OrvoAdManager] an advert is on screen already");
  return showing_.has_value();
}

// Takes the slot and numbers the request. The caller must test OnScreen first, because this
// overwrites whatever the slot holds.
uint64_t OrvoAdManager::Handing(pm::AdKind kind, const std::string& placement) {
  showing_ = Showing{kind, placement, ++requests_};
  return requests_;
}

// Frees the slot only for the request that holds it. If request 4 is on screen and a late close
// for request 3 arrives, the slot stays taken.
void OrvoAdManager::Ended(uint64_t request) {
  if (showing_ && showing_->request == request) showing_.reset();
}

// Runs on the SHOW status, not when the advert is requested, so adverts that fail before playing
// are not counted and do not silence the game.
void OrvoAdManager::Shown(pm::AdKind kind, const std::string& placement) {
  ++shown_[static_cast<size_t>(kind)];
  FocusOnGame(false);
  Event(kind == pm::AdKind::Rewarded ? "rv_ad_show" : "iv_ad_show", placement);
  Event("ivrv_ad_show");
  CheckIn24UploadToConversionValue();
  IncreateVideoAndIntersitialShowCount(kind == pm::AdKind::Rewarded);
}

void OrvoAdManager::ShowInterstitial(std::function<void(OrvoIntersitialStatus)> callback,
                                     const std::string& _extraParam) {
  // The no-ads purchase blocks interstitials and natives; ShowVideo does not look at it, so
  // rewarded videos stay available. No load is started here either.
  if (m_noAds) {
    pm::Log::Info("[OrvoAdManager] VIP don't show interstitial");
    if (callback) callback(OrvoIntersitialStatus::FAIL);
    return;
  }
  pm::Log::Info("[OrvoAdManager] Show Interstitial ");
  // Whatever the cause, a refused request reports FAIL through the callback and starts a load, so
  // that a later attempt may find an advert ready.
  if (OnScreen() || !orvoAds || !orvoAds->IsReadyIntersitial()) {
    if (callback) callback(OrvoIntersitialStatus::FAIL);
    Event("isready_iv_failure");
    LoadInterstitial();
    return;
  }
  Event("isready_iv_success");
  // The slot is taken before the adapter is called, so a second request is refused even before
  // SHOW arrives, and the callback can carry its own number.
  uint64_t request = Handing(pm::AdKind::Interstitial, _extraParam);
  orvoAds->ShowIntersitial(
      [me = pm::Handle<OrvoAdManager>::From(this), request, placement = _extraParam,
       callback = std::move(callback)](OrvoIntersitialStatus status) {
        if (OrvoAdManager* m = me.get()) m->IntersitialStatus(status, request, placement, callback);
      },
      _extraParam);
}

void OrvoAdManager::IntersitialStatus(OrvoIntersitialStatus status, uint64_t request, const std::string& placement,
                                      const std::function<void(OrvoIntersitialStatus)>& callback) {
  // SHOW stays inside the manager and is not passed to the caller's callback, which hears only how
  // the advert ended.
  if (status == OrvoIntersitialStatus::SHOW) {
    AutoTimerPaused(true);
    Shown(pm::AdKind::Interstitial, placement);
    return;
  }
  // Any status other than SHOW is an end. The slot is freed and the sound restored before the
  // callback runs, so game code called there finds no advert on screen.
  Ended(request);
  FocusOnGame(true);
  if (callback) callback(status);
  LoadInterstitial();
  if (status == OrvoIntersitialStatus::FAIL) Event("iv_ad_show_failed", placement);
  AutoTimerPaused(false);
}

// Returns true when the request was handed to the adapter, which says nothing about a reward; that
// comes later as SUCCESS in the callback. On false the callback has already received FAIL.
// ClickPlace labels the analytics events, while ShowPlace goes to the adapter and into the slot.
bool OrvoAdManager::ShowVideo(std::function<void(OrvoVideoStatus)> _callback, const OrvoVideoPlace& _videoPlace) {
  const std::string& place = _videoPlace.ClickPlace;
  Event("ad_button_click", place);
  if (OnScreen() || !orvoAds || !orvoAds->IsReadyVideo()) {
    if (_callback) _callback(OrvoVideoStatus::FAIL);
    pm::Log::Info("Orvo: Don't show Video for hasAdReady is NO");
    Event("isready_rv_failure", place);
    LoadVideo();
    return false;
  }
  Event("isready_rv_success", place);
  uint64_t request = Handing(pm::AdKind::Rewarded, _videoPlace.ShowPlace);
  orvoAds->ShowVideo(
      [me = pm::Handle<OrvoAdManager>::From(this), request, place,
       callback = std::move(_callback)](OrvoVideoStatus status) {
        if (OrvoAdManager* m = me.get()) m->VideoStatus(status, request, place, callback);
      },
      _videoPlace.ShowPlace);
  return true;
}

void OrvoAdManager::VideoStatus(OrvoVideoStatus status, uint64_t request, const std::string& placement,
                                const std::function<void(OrvoVideoStatus)>& callback) {
  // Every status pauses the timer first, and each branch but SHOW resumes it. After SHOW it
  // therefore stays paused until the next status.
  AutoTimerPaused(true);
  switch (status) {
    case OrvoVideoStatus::FAIL:
      Ended(request);
      // It may fail after it began playing: the sound comes back either way.
      FocusOnGame(true);
      AutoTimerPaused(false);
      Event("rv_ad_show_fail", placement);
      break;
    case OrvoVideoStatus::SHOW: Shown(pm::AdKind::Rewarded, placement); break;
    // The reward status comes before CLOSE, so the slot is still held when the callback hears
    // SUCCESS; another advert requested from there is refused. By the time the callback hears
    // CLOSE, the slot is free.
    case OrvoVideoStatus::CLOSE:
      Ended(request);
      FocusOnGame(true);
      LoadVideo();
      AutoTimerPaused(false);
      break;
    default: AutoTimerPaused(false); break;
  }
  // Unlike the interstitial path, all statuses are passed on, SHOW included, and only after the
  // manager has updated its own state.
  if (callback) callback(status);
}

// ---------------------------------------------------------------- natives, focus, counts

bool OrvoAdManager::ShowNative(float x, float y, float width, float height) {
  pm::Log::Info("ShowNative()");
  pm::Log::Info("[OrvoAdManager] ShowNative with frame, before isReadyNative");
  if (m_noAds) {
    pm::Log::Info("Orvo: VIP don't ShowNative");
    // A native put up before the purchase is taken down here, at the next attempt to show one.
    HideNative(true);
    return false;
  }
  if (!IsReadyNative()) return false;
  pm::Log::Info("[OrvoAdManager] ShowNative x:", x, " y:", y, " width:", width, " height:", height);
  orvoAds->ShowNative(x, y, width, height);
  return true;
}

void OrvoAdManager::HideNative(bool _clean) {
  if (orvoAds) orvoAds->RemoveNative(_clean);
}

// The first size wins, across restarts too, because Init reads the saved pair back. With 320 by 50
// stored, a later 300 by 250 is ignored; one non-zero side is enough to block the change.
void OrvoAdManager::SetNativeBoundsFist(float width, float height) {
  if (std::abs(NativeWidth) >= 1e-6f || std::abs(NativeHeight) >= 1e-6f) return;
  NativeWidth = width;
  NativeHeight = height;
  OrvoUtils::SavePlayerPrefsStringByKeyValue("NativeWidthSaved", std::to_string(width));
  OrvoUtils::SavePlayerPrefsStringByKeyValue("NativeHeightSaved", std::to_string(height));
}

void OrvoAdManager::RefreshVIPStatus() {
  // Reads the stored flag again, so HasRemoveAds must be written before this is called.
  m_noAds = OrvoUtils::GetPlayerPrefsIntByKey("HasRemoveAds", 0) != 0;
  if (m_noAds) HideBanner(true);
  pm::Log::Info("[OrvoAdManager] 购买去广告成功，告诉SDK不再显示开屏！！");
}

void OrvoAdManager::SetGameFocusAction(std::function<void(bool)> pGameFocusAction) {
  mFocusGameAction = std::move(pGameFocusAction);
}

void OrvoAdManager::FocusOnGame(bool pFocus) {
  // A registered action takes over completely: the audio listener is then left alone, and the
  // action has to silence and restore the sound itself.
  if (mFocusGameAction) {
    mFocusGameAction(pFocus);
    return;
  }
  pm::Audio::SetListenerPaused(!pFocus);
}

// Counts adverts on the player's first day only and tells whether the total has reached
// NewUserAdsCount. Videos and interstitials are stored apart but added together: with a threshold
// of 5, three videos and one interstitial give 4 and false, and the next advert of either kind
// gives true. If the parameter is missing, the threshold is 0 and the first advert reaches it.
bool OrvoAdManager::IncreateVideoAndIntersitialShowCount(bool _video) {
  if (!OrvoUtilsInner::isFirstDayLogin()) return false;
  const char* key = _video ? "VideoShowCount" : "IntersitialShowCount";
  OrvoUtils::SavePlayerPrefsIntByKeyValue(key, OrvoUtils::GetPlayerPrefsIntByKey(key, 0) + 1);
  int total = OrvoUtils::GetPlayerPrefsIntByKey("VideoShowCount", 0) +
              OrvoUtils::GetPlayerPrefsIntByKey("IntersitialShowCount", 0);
  auto online = [](OrvoInnerParamKey k) {
    return FirebaseTool::Instance().GetInt(std::string(OrvoInnerParamKeyName(k)), 0);
  };
  int rvCount = online(OrvoInnerParamKey::NewUserRVCount);
  int adsCount = online(OrvoInnerParamKey::NewUserAdsCount);
  pm::Log::Info("[OrvoAdManager] new player's adverts: ", total, ", NewUserRVCount ", rvCount, ", NewUserAdsCount ",
                adsCount);
  bool reached = total >= adsCount;
  // The stored flag limits the event to one per installation's saved data; later adverts still
  // return true but send nothing.
  if (reached && OrvoUtils::GetPlayerPrefsIntByKey("HasTenjinUploadADSCount", 0) == 0) {
    OrvoUtils::SavePlayerPrefsIntByKeyValue("HasTenjinUploadADSCount", 1);
    pm::Log::Info("[OrvoAdManager] the new player has seen ", total, " adverts");
    OrvoAnalyticsManager::LogEvent(OrvoLogType::Tenjin, "new_user_ads_count", "");
  }
  return reached;
}

void OrvoAdManager::CheckIn24UploadToConversionValue() {
  pm::Log::Info("CheckIn24UploadToConversionValue");
  // Goes on only for a new user whose flag is not yet set; the flag is saved at the end, so later
  // adverts stop here.
  if (OrvoUtils::GetPlayerPrefsIntByKey("Has24UploadToConversionValue", 0) == 1 || !OrvoUtils::isNewUser()) return;
  // The conversion value goes to the iOS attribution bridge, which none of these targets has.
  pm::Log::Info("UpdateConversionValue 000011");
  OrvoUtils::SavePlayerPrefsIntByKeyValue("Has24UploadToConversionValue", 1);
}
