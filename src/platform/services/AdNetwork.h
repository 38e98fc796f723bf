#pragma once
#include <functional>
#include <optional>
#include <string>

namespace pm {

// What the network reports about the advert on screen, for revenue events.
struct AdImpression {
  std::string networkName;
  std::string adUnitId;
  double revenue = 0;  // US dollars
};

// The two kinds of advert the game shows.
enum class AdKind { Interstitial = 0, Rewarded = 1 };
inline constexpr int kAdKinds = 2;
const char* AdKindName(AdKind kind);  // "interstitial", "rewarded"

// What an ad-mediation service reports about the advert of one kind.
enum class AdEvent { Loaded, LoadFailed, Displayed, DisplayFailed, Clicked, Rewarded, Hidden };
const char* AdEventName(AdEvent event);

// The ad-mediation service: one advert of each kind is loaded ahead of time
// and shown on request, one advert on screen at a time. Every outcome comes
// back as an event through the listener, on the main loop, never during the
// call that caused it:
// - Load: Loaded, or LoadFailed (no fill, no network...);
// - Show: Displayed, then Rewarded (a rewarded advert watched to the end),
//   then Hidden when it closes; or DisplayFailed alone (nothing loaded, or
//   it stopped playing). Clicked may come while it is on screen.
class AdNetwork {
 public:
  using Listener = std::function<void(AdKind, AdEvent)>;
  virtual ~AdNetwork() = default;
  // The one listener (the publisher's platform advert manager).
  void SetListener(Listener listener) { listener_ = std::move(listener); }
  virtual void Load(AdKind kind) = 0;
  // An advert of that kind is loaded and nothing is on screen.
  virtual bool IsReady(AdKind kind) const = 0;
  virtual void Show(AdKind kind, const std::string& placement) = 0;
  // The advert last displayed, if the network says what it earned.
  virtual std::optional<AdImpression> LastImpression() const { return std::nullopt; }

 protected:
  void Emit(AdKind kind, AdEvent event) const {
    if (listener_) listener_(kind, event);
  }

 private:
  Listener listener_;
};

}  // namespace pm
