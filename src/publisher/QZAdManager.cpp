/*
 * Turns the advert service's events into calls on the event hub's slots and passes load, ready and
 * show requests the other way. After InitSDK has registered the listener, an event enters OnEvent,
 * which hands interstitials to a free function and handles rewarded adverts itself. Only the
 * rewarded path keeps state: ShowVideo opens a round, a reward during it sets isReward, and the
 * closing event reports that result and resets it. The service is looked up at each request, and
 * without one loads and shows do nothing and ready checks give false.
 */
#include "publisher/QZAdManager.h"

#include "platform/engine/EngineSingleton.h"
#include "platform/engine/Log.h"
#include "platform/services/Services.h"
#include "publisher/FirebaseTool.h"
#include "publisher/OrvoAdInfo.h"
#include "publisher/QZUniversalFunc.h"
#include "publisher/TestAdvertPanel.h"

namespace {
using pm::AdEvent;
using Hub = QZUniversalFunc;

// An advert on screen earns what the network reports for it ("iv" or "rv").
void RecordRevenue(const char* adType) {
  const pm::AdNetwork* network = pm::Services::Get().adNetwork.get();
  // An absent service and an impression the network has no data for both end as an empty optional,
  // so a single test covers them and no revenue is recorded.
  auto shown = network ? network->LastImpression() : std::nullopt;
  if (!shown) return;
  OrvoAdInfo info{shown->networkName, shown->adUnitId, shown->revenue};
  FirebaseTool::Instance().RecordAdRevenue(&info, adType);
}

void Interstitial(AdEvent event) {
  Hub& hub = Hub::Get();
  switch (event) {
    case AdEvent::Loaded: Hub::Raise(hub.onSetInterstitialListener_onAdLoaded); break;
    case AdEvent::LoadFailed: Hub::Raise(hub.onSetInterstitialListener_onAdFailedToLoad); break;
    case AdEvent::Displayed:
      Hub::Raise(hub.onSetInterstitialListener_onShowSuccess);
      RecordRevenue("iv");
      break;
    case AdEvent::DisplayFailed:
      Hub::Raise(hub.onSetInterstitialListener_onShowFailed);
      Hub::Raise(hub.onSetInterstitialListener_onFailedToPlay);
      break;
    case AdEvent::Clicked: Hub::Raise(hub.onSetInterstitialListener_onClick); break;
    case AdEvent::Hidden: Hub::Raise(hub.onSetInterstitialListener_onAdClosed); break;
    case AdEvent::Rewarded: break;  // interstitials pay nothing
  }
}
}  // namespace

QZAdManager& QZAdManager::Instance() { return pm::EngineSingleton<QZAdManager>::GetOrCreate("AdObject"); }
QZAdManager* QZAdManager::Existing() { return pm::EngineSingleton<QZAdManager>::Get(); }

pm::AdNetwork* QZAdManager::Network() { return pm::Services::Get().adNetwork.get(); }

void QZAdManager::InitSDK(const std::string& /*appID*/, const std::string& /*appKey*/) {
  pm::AdNetwork* network = Network();
  if (!network) {
    pm::Log::Error("[QZAdManager] no advert service: no advert can be shown");
    return;
  }
  // The listener holds a handle instead of this, and an event that finds the handle empty is
  // dropped. Until it is set, no event reaches the hub from here.
  network->SetListener([me = pm::Handle<QZAdManager>::From(this)](pm::AdKind kind, pm::AdEvent event) {
    if (QZAdManager* m = me.get()) m->OnEvent(kind, event);
  });
  if (pm::StandInAdNetwork* test = pm::Services::standInAds()) TestAdvertPanel::Attach(*test);
}

void QZAdManager::Loadinterstitial() {
  if (auto* n = Network()) n->Load(pm::AdKind::Interstitial);
}

bool QZAdManager::IsReadyinterstitial() const {
  auto* n = Network();
  return n && n->IsReady(pm::AdKind::Interstitial);
}

void QZAdManager::Showinterstitial(const std::string& placement) {
  if (auto* n = Network()) n->Show(pm::AdKind::Interstitial, placement);
}

void QZAdManager::LoadVideo() {
  if (auto* n = Network()) n->Load(pm::AdKind::Rewarded);
}

bool QZAdManager::IsReadyVideo() const {
  auto* n = Network();
  return n && n->IsReady(pm::AdKind::Rewarded);
}

// The round's state is set before Show, so events raised from inside that call already find it.
// The flag is cleared only by DisplayFailed or Hidden.
void QZAdManager::ShowVideo(const std::string& placement) {
  auto* n = Network();
  if (!n) return;
  // Each rewarded advert starts unrewarded, whatever a late event of the last one said.
  isReward = "False";
  rewardedShowing_ = true;
  n->Show(pm::AdKind::Rewarded, placement);
}

void QZAdManager::OnEvent(pm::AdKind kind, pm::AdEvent event) {
  if (kind == pm::AdKind::Interstitial) {
    Interstitial(event);
    return;
  }
  Hub& hub = Hub::Get();
  switch (event) {
    case AdEvent::Loaded: Hub::Raise(hub.onSetRewardListener_onRewardedVideoAdLoaded); break;
    case AdEvent::LoadFailed: Hub::Raise(hub.onSetRewardListener_onRewardedVideoAdFailedToLoad); break;
    case AdEvent::Displayed:
      Hub::Raise(hub.onSetRewardListener_onRewardedVideoStarted);
      RecordRevenue("rv");
      break;
    case AdEvent::DisplayFailed:
      rewardedShowing_ = false;
      Hub::Raise(hub.onSetRewardListener_onRewardedVideoAdPlayFail);
      break;
    case AdEvent::Clicked: Hub::Raise(hub.onSetRewardListener_onRewardedVideoClickAd); break;
    case AdEvent::Rewarded:
      // A reward that comes after its advert closed counts for nothing.
      if (rewardedShowing_)
        isReward = "True";
      else
        pm::Log::Warning("[QZAdManager] a reward arrived with no rewarded advert on screen; ignored");
      break;
    // The flag and isReward are reset before the slot runs, because a listener may start the next
    // rewarded advert from there and a later reset would wipe that round's state. The copy keeps
    // the result: Rewarded then Hidden passes "True", Hidden alone passes "False".
    case AdEvent::Hidden: {
      rewardedShowing_ = false;
      std::string rewarded = isReward;
      isReward = "False";
      Hub::Raise(hub.onSetRewardListener_onRewardedVideoAdClosed, rewarded);
      break;
    }
  }
}
