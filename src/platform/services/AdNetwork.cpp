#include "platform/services/AdNetwork.h"

#include "platform/services/MainLoop.h"

namespace pm {

bool ParseAdBehaviour(const std::string& text, AdBehaviour& out) {
  if (text == "ok")
    out = AdBehaviour::Ok;
  else if (text == "fail")
    out = AdBehaviour::Fail;
  else if (text == "cancel")
    out = AdBehaviour::Cancel;
  else if (text == "none")
    out = AdBehaviour::None;
  else
    return false;
  return true;
}

const char* AdBehaviourName(AdBehaviour b) {
  switch (b) {
    case AdBehaviour::Ok: return "ok";
    case AdBehaviour::Fail: return "fail";
    case AdBehaviour::Cancel: return "cancel";
    case AdBehaviour::None: return "none";
  }
  return "?";
}

void StandInAdNetwork::ShowRewarded(const std::string& placement, AdStatusCallback status) {
  Show("rewarded", placement, true, std::move(status));
}

void StandInAdNetwork::ShowInterstitial(const std::string& placement, AdStatusCallback status) {
  Show("interstitial", placement, false, std::move(status));
}

void StandInAdNetwork::Show(const char* kind, const std::string& placement, bool rewarded, AdStatusCallback status) {
  // One advert at a time, as on a phone.
  AdBehaviour outcome = showing_ ? AdBehaviour::None : behaviour;
  requests.push_back({kind, placement, outcome});
  if (outcome == AdBehaviour::None || outcome == AdBehaviour::Fail) {
    Deliver(failSeconds, std::move(status), {AdStatus::Fail}, false);
    return;
  }
  showing_ = true;
  impression_ = AdImpression{"StandIn", rewarded ? "test_rewarded" : "test_interstitial",
                             rewarded ? rewardedRevenue : interstitialRevenue};
  if (onPresent) onPresent(kind, placement, outcome == AdBehaviour::Cancel ? watchSeconds / 2 : watchSeconds);
  Deliver(0, status, {AdStatus::Show}, false);
  if (outcome == AdBehaviour::Cancel) {
    // Closed early: no reward (an interstitial is simply closed).
    std::vector<AdStatus> end =
        rewarded ? std::vector<AdStatus>{AdStatus::Cancel, AdStatus::Close} : std::vector<AdStatus>{AdStatus::Close};
    Deliver(watchSeconds / 2, std::move(status), std::move(end), true);
    return;
  }
  std::vector<AdStatus> end =
      rewarded ? std::vector<AdStatus>{AdStatus::Success, AdStatus::Close} : std::vector<AdStatus>{AdStatus::Close};
  Deliver(watchSeconds, std::move(status), std::move(end), true);
}

void StandInAdNetwork::Deliver(float delay, AdStatusCallback status, std::vector<AdStatus> statuses, bool endsShow) {
  std::weak_ptr<int> alive = life_;
  MainLoop::Post(delay, [this, alive, status = std::move(status), statuses = std::move(statuses), endsShow] {
    if (alive.expired()) return;
    if (endsShow) showing_ = false;
    for (AdStatus s : statuses)
      if (status) status(s);
  });
}

}  // namespace pm
