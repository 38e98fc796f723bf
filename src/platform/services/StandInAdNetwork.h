#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdNetwork.h"

namespace pm {

// How the test advert network answers: ok (loads, and each advert plays to
// the end), fail (every load fails), none (no fill: nothing to load), slow
// (loads take long), cancel (the viewer closes each advert halfway).
enum class AdBehaviour { Ok, Fail, None, Slow, Cancel };
bool ParseAdBehaviour(const std::string& text, AdBehaviour& out);
const char* AdBehaviourName(AdBehaviour b);

// The test advert network of the native shells: a clearly marked test advert
// with a countdown. It plays by itself (a rewarded one pays at the end of
// its countdown and closes a moment later); the viewer, or a script, can
// close it, finish it or make it fail at any time. Whoever draws it
// (TestAdvertPanel) follows `onScreen()` and hears `onChange`.
class StandInAdNetwork : public AdNetwork {
 public:
  AdBehaviour behaviour = AdBehaviour::Ok;
  float loadSeconds = 0.5f;
  float slowLoadSeconds = 8.0f;
  float watchSeconds = 3.0f;
  // A rewarded advert shows "reward granted" this long before closing itself.
  float rewardShownSeconds = 1.0f;
  // What each test advert earns, in US dollars (revenue events).
  double rewardedRevenue = 0.004;
  double interstitialRevenue = 0.002;

  struct Request {
    bool show = false;  // else a load
    AdKind kind = AdKind::Interstitial;
    std::string placement;
  };
  // Every load and show request, in order (tests read them).
  std::vector<Request> requests;
  size_t Loads(AdKind kind) const;
  size_t Shows(AdKind kind) const;

  struct Advert {
    AdKind kind = AdKind::Interstitial;
    std::string placement;
    double shownAt = 0;    // unscaled game time
    bool watched = false;  // played to the end
  };
  // The advert on screen, or null.
  const Advert* onScreen() const { return onScreen_ ? &*onScreen_ : nullptr; }
  // Seconds of its countdown left (0 once watched).
  float SecondsLeft() const;
  // Told when an advert appears, is watched to the end, or goes.
  std::function<void()> onChange;

  void Load(AdKind kind) override;
  bool IsReady(AdKind kind) const override;
  void Show(AdKind kind, const std::string& placement) override;
  std::optional<AdImpression> LastImpression() const override { return impression_; }

  // The viewer or a script acts on the advert on screen; false when there is none.
  // Watched to the end and closed: a rewarded advert pays.
  bool Finish();
  // The close button: a rewarded advert pays only when watched to the end.
  bool Close();
  // It stops playing: DisplayFailed, nothing paid.
  bool FailPlaying();

 private:
  void Watched();
  void End(AdEvent last);
  // Delivers on the main loop while this network lives.
  void Later(float seconds, std::function<void()> fn);
  // Runs `fn` later if the advert on screen then is still the one shown now.
  void LaterForThisAdvert(float seconds, std::function<void()> fn);
  void Changed() const;
  bool loading_[kAdKinds] = {};
  bool loaded_[kAdKinds] = {};
  std::optional<Advert> onScreen_;
  std::optional<AdImpression> impression_;
  uint64_t serial_ = 0;  // of the advert on screen
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace pm
