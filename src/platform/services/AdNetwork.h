#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pm {

// What an ad-mediation service reports about one advert request.
enum class AdStatus { Show, Success, Fail, Cancel, Close };
using AdStatusCallback = std::function<void(AdStatus)>;

// What the network reports about the advert on screen, for revenue events.
struct AdImpression {
  std::string networkName;
  std::string adUnitId;
  double revenue = 0;  // US dollars
};

// The ad-mediation service: rewarded and interstitial adverts by placement.
// Status callbacks arrive on the main loop, never during the request.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual bool IsRewardedReady() const = 0;
  virtual bool IsInterstitialReady() const = 0;
  // Rewarded: Show, then Success (watched to the end) or Cancel, then Close;
  // or Fail alone when nothing can be shown.
  virtual void ShowRewarded(const std::string& placement, AdStatusCallback status) = 0;
  // Interstitial: Show then Close, or Fail alone.
  virtual void ShowInterstitial(const std::string& placement, AdStatusCallback status) = 0;
  // The advert last reported as shown (Show), if the network says.
  virtual std::optional<AdImpression> LastImpression() const { return std::nullopt; }
};

// How the stand-in network answers: ok (watched to the end), fail (the
// advert fails to show), cancel (closed early: no reward), none (no advert
// available).
enum class AdBehaviour { Ok, Fail, Cancel, None };
bool ParseAdBehaviour(const std::string& text, AdBehaviour& out);
const char* AdBehaviourName(AdBehaviour b);

// The test advert network: each advert is a countdown of `watchSeconds`
// (a shell may draw it through `onPresent`), answered as `behaviour` says.
class StandInAdNetwork : public AdNetwork {
 public:
  AdBehaviour behaviour = AdBehaviour::Ok;
  float watchSeconds = 3.0f;
  // What each test advert earns, in US dollars (revenue events).
  double rewardedRevenue = 0.004;
  double interstitialRevenue = 0.002;
  float failSeconds = 0.2f;

  struct Request {
    std::string kind;  // "rewarded" or "interstitial"
    std::string placement;
    AdBehaviour outcome;
  };
  std::vector<Request> requests;
  // Called when a test advert starts (kind, placement, seconds on screen).
  std::function<void(const std::string&, const std::string&, float)> onPresent;

  bool IsRewardedReady() const override { return behaviour != AdBehaviour::None && !showing_; }
  bool IsInterstitialReady() const override { return behaviour != AdBehaviour::None && !showing_; }
  void ShowRewarded(const std::string& placement, AdStatusCallback status) override;
  void ShowInterstitial(const std::string& placement, AdStatusCallback status) override;
  bool showing() const { return showing_; }
  std::optional<AdImpression> LastImpression() const override { return impression_; }

 private:
  void Show(const char* kind, const std::string& placement, bool rewarded, AdStatusCallback status);
  void Deliver(float delay, AdStatusCallback status, std::vector<AdStatus> statuses, bool endsShow);
  bool showing_ = false;
  std::optional<AdImpression> impression_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace pm
