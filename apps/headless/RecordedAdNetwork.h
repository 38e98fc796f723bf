#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AdNetwork.h"

namespace panmire {

// The advert network of a recorded or replayed session. Recording, it passes
// everything to the real network and tells `note` of each event it reports
// (the page's provider answers in its own time, so its answers are part of
// the session). Replaying (no real network), it reports the recorded events
// when the runner hands them over, and answers IsReady from what they said,
// as a network of one advert per kind does: ready once loaded, until shown.
class RecordedAdNetwork : public pm::AdNetwork {
 public:
  using Note = std::function<void(pm::AdKind, pm::AdEvent)>;
  RecordedAdNetwork(std::unique_ptr<pm::AdNetwork> real, Note note);
  RecordedAdNetwork();  // replaying

  void Load(pm::AdKind kind) override;
  bool IsReady(pm::AdKind kind) const override;
  void Show(pm::AdKind kind, const std::string& placement) override;
  std::optional<pm::AdImpression> LastImpression() const override;
  // Replaying: reports these events on the main loop, in order.
  void Replay(const std::vector<std::pair<int, int>>& events);

 private:
  void Track(pm::AdKind kind, pm::AdEvent event);
  std::unique_ptr<pm::AdNetwork> real_;
  bool loaded_[pm::kAdKinds] = {};
  bool onScreen_ = false;
};

}  // namespace panmire
