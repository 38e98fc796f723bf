/*
 * Plays test adverts on timers and reports their course as events on the main loop. Load sets a
 * per-kind flag after a delay; Show uses that flag up, puts the advert in onScreen_ and starts its
 * countdown. The countdown, the viewer or a script then leads through Watched, Close, Finish or
 * FailPlaying to End, which clears the screen and posts the last event. Events and timers pass
 * through Later, which ties them to the life of this object.
 */
#include "platform/services/StandInAdNetwork.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/MainLoop.h"

namespace pm {

namespace {
constexpr struct {
  const char* word;
  AdBehaviour behaviour;
} kBehaviours[] = {{"ok", AdBehaviour::Ok},
                   {"fail", AdBehaviour::Fail},
                   {"none", AdBehaviour::None},
                   {"slow", AdBehaviour::Slow},
                   {"cancel", AdBehaviour::Cancel}};

size_t Index(AdKind kind) { return static_cast<size_t>(kind); }
}  // namespace

// `out` is written only on a match, so a caller's value survives an unknown word.
bool ParseAdBehaviour(const std::string& text, AdBehaviour& out) {
  for (const auto& b : kBehaviours)
    if (text == b.word) {
      out = b.behaviour;
      return true;
    }
  return false;
}

const char* AdBehaviourName(AdBehaviour behaviour) {
  for (const auto& b : kBehaviours)
    if (b.behaviour == behaviour) return b.word;
  return "?";
}

size_t StandInAdNetwork::Loads(AdKind kind) const {
  return static_cast<size_t>(
      std::count_if(requests.begin(), requests.end(), [kind](const Request& r) { return !r.show && r.kind == kind; }));
}

size_t StandInAdNetwork::Shows(AdKind kind) const {
  return static_cast<size_t>(
      std::count_if(requests.begin(), requests.end(), [kind](const Request& r) { return r.show && r.kind == kind; }));
}

float StandInAdNetwork::SecondsLeft() const {
  if (!onScreen_ || onScreen_->watched || !Engine::Current()) return 0;
  // With watchSeconds at 3, an advert shown at 10.0 has 1.8 left at 11.2; the clamp holds the
  // result at 0 if the timer fires late.
  return std::max(0.0f, watchSeconds - static_cast<float>(Time::unscaledTime() - onScreen_->shownAt));
}

void StandInAdNetwork::Load(AdKind kind) {
  requests.push_back({false, kind, ""});
  size_t i = Index(kind);
  if (loading_[i]) return;  // the answer to the first request is on its way
  loading_[i] = true;
  // The behaviour is fixed at the request, so changing the setting does not alter a load already
  // under way.
  AdBehaviour b = behaviour;
  Later(b == AdBehaviour::Slow ? slowLoadSeconds : loadSeconds, [this, kind, i, b] {
    loading_[i] = false;
    // Slow and Cancel load successfully; they differ from Ok in the delay and in how the advert
    // ends.
    loaded_[i] = b != AdBehaviour::Fail && b != AdBehaviour::None;
    if (!loaded_[i])
      Log::Info("[StandInAdNetwork] ", AdKindName(kind), " advert ",
                b == AdBehaviour::None ? "not available (no fill)" : "failed to load (network error)");
    Emit(kind, loaded_[i] ? AdEvent::Loaded : AdEvent::LoadFailed);
  });
}

bool StandInAdNetwork::IsReady(AdKind kind) const { return loaded_[Index(kind)] && !onScreen_; }

void StandInAdNetwork::Show(AdKind kind, const std::string& placement) {
  requests.push_back({true, kind, placement});
  // Also refuses while another advert is up; that one plays on undisturbed.
  if (!IsReady(kind)) {
    Later(0, [this, kind] { Emit(kind, AdEvent::DisplayFailed); });
    return;
  }
  loaded_[Index(kind)] = false;  // each loaded advert plays once
  onScreen_ = Advert{kind, placement, Engine::Current() ? Time::unscaledTime() : 0.0, false};
  bool rewarded = kind == AdKind::Rewarded;
  impression_ = AdImpression{"StandIn", rewarded ? "test_rewarded" : "test_interstitial",
                             rewarded ? rewardedRevenue : interstitialRevenue};
  // Raised before the timers below are posted, since LaterForThisAdvert captures the value they
  // must match.
  ++serial_;
  Later(0, [this, kind] { Emit(kind, AdEvent::Displayed); });
  // Cancel closes a 3 second advert at 1.5 seconds, before Watched runs, so no Rewarded event is
  // sent.
  if (behaviour == AdBehaviour::Cancel)
    LaterForThisAdvert(watchSeconds / 2, [this] { Close(); });
  else
    LaterForThisAdvert(watchSeconds, [this] { Watched(); });
  Changed();
}

void StandInAdNetwork::Watched() {
  // The countdown and Finish can both get here for one advert; the second call stops, so the
  // reward is paid once.
  if (!onScreen_ || onScreen_->watched) return;
  onScreen_->watched = true;
  if (onScreen_->kind == AdKind::Interstitial) {
    End(AdEvent::Hidden);
    return;
  }
  // Posted ahead of the Hidden event, which follows from the close timer or straight away from
  // Finish.
  Later(0, [this] { Emit(AdKind::Rewarded, AdEvent::Rewarded); });
  LaterForThisAdvert(rewardShownSeconds, [this] { Close(); });
  Changed();
}

bool StandInAdNetwork::Finish() {
  if (!onScreen_) return false;
  Watched();
  // Watched has already ended an interstitial, leaving nothing on screen; a rewarded advert is
  // still up and is closed here.
  if (onScreen_) End(AdEvent::Hidden);
  return true;
}

bool StandInAdNetwork::Close() {
  if (!onScreen_) return false;
  End(AdEvent::Hidden);
  return true;
}

bool StandInAdNetwork::FailPlaying() {
  if (!onScreen_) return false;
  End(AdEvent::DisplayFailed);
  return true;
}

void StandInAdNetwork::End(AdEvent last) {
  // Copied first, because the reset destroys the advert it is read from.
  AdKind kind = onScreen_->kind;
  onScreen_.reset();
  Later(0, [this, kind, last] { Emit(kind, last); });
  Changed();
}

void StandInAdNetwork::Later(float seconds, std::function<void()> fn) {
  // The task holds a weak reference to life_, which expires with this object, so a task that
  // outlives the network does not touch `this`.
  MainLoop::Post(seconds, [alive = std::weak_ptr<int>(life_), fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

void StandInAdNetwork::LaterForThisAdvert(float seconds, std::function<void()> fn) {
  Later(seconds, [this, fn = std::move(fn), serial = serial_] {
    // An advert closed early leaves its timers queued. If advert 1 is closed and advert 2 shown, a
    // timer of advert 1 finds serial 2 and does nothing.
    if (onScreen_ && serial_ == serial) fn();
  });
}

void StandInAdNetwork::Changed() const {
  if (onChange) onChange();
}

}  // namespace pm
