/*
 * Stands between the game and an advert network in two ways, told apart by whether real_ is set.
 * With it, calls pass through and events are noted on their way out. Without it, Replay supplies
 * the events and two small pieces of state answer IsReady.
 */
#include "headless/RecordedAdNetwork.h"

#include "platform/services/MainLoop.h"

namespace panmire {

RecordedAdNetwork::RecordedAdNetwork(std::unique_ptr<pm::AdNetwork> real, Note note) : real_(std::move(real)) {
  // Noted before it is passed on, so events set off by the listener's reaction are recorded after
  // this one.
  real_->SetListener([this, note = std::move(note)](pm::AdKind kind, pm::AdEvent event) {
    note(kind, event);
    Emit(kind, event);
  });
}

RecordedAdNetwork::RecordedAdNetwork() = default;

void RecordedAdNetwork::Load(pm::AdKind kind) {
  if (real_) real_->Load(kind);
}

bool RecordedAdNetwork::IsReady(pm::AdKind kind) const {
  // One advert on screen makes both this kind and the others not ready.
  return real_ ? real_->IsReady(kind) : loaded_[static_cast<int>(kind)] && !onScreen_;
}

void RecordedAdNetwork::Show(pm::AdKind kind, const std::string& placement) {
  if (real_) {
    real_->Show(kind, placement);
    return;
  }
  // Each loaded advert plays once; what the show led to is in the recording.
  if (IsReady(kind)) {
    loaded_[static_cast<int>(kind)] = false;
    onScreen_ = true;
  }
}

std::optional<pm::AdImpression> RecordedAdNetwork::LastImpression() const {
  return real_ ? real_->LastImpression() : std::nullopt;
}

void RecordedAdNetwork::Track(pm::AdKind kind, pm::AdEvent event) {
  bool& loaded = loaded_[static_cast<int>(kind)];
  switch (event) {
    case pm::AdEvent::Loaded: loaded = true; break;
    case pm::AdEvent::LoadFailed: loaded = false; break;
    case pm::AdEvent::DisplayFailed:
    case pm::AdEvent::Hidden: onScreen_ = false; break;
    default: break;
  }
}

void RecordedAdNetwork::Replay(const std::vector<std::pair<int, int>>& events) {
  for (auto [kind, event] : events)
    pm::MainLoop::Post(0, [this, k = static_cast<pm::AdKind>(kind), e = static_cast<pm::AdEvent>(event)] {
      // State first: a listener that asks IsReady during the event must see its effect.
      Track(k, e);
      Emit(k, e);
    });
}

}  // namespace panmire
