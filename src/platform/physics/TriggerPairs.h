#pragma once
#include <cstdint>
#include <vector>

namespace pm {

class Collider;
class Component;
class Rigidbody;
class Scene;

// One moving body inside one trigger volume. Keys are creation serials, so
// pairs sort the same way on every run.
struct TriggerPair {
  Collider* bodyShape = nullptr;   // the controller, or the body's collider that touches
  Rigidbody* rigidbody = nullptr;  // null for a character controller
  Collider* volume = nullptr;
  uint64_t bodyKey = 0;
  uint64_t volumeKey = 0;
  uint32_t bodyEpoch = 0;
  uint32_t volumeEpoch = 0;

  bool operator<(const TriggerPair& o) const {
    return bodyKey != o.bodyKey ? bodyKey < o.bodyKey : volumeKey < o.volumeKey;
  }
  bool SameKeys(const TriggerPair& o) const { return bodyKey == o.bodyKey && volumeKey == o.volumeKey; }
  bool SameEpochs(const TriggerPair& o) const { return bodyEpoch == o.bodyEpoch && volumeEpoch == o.volumeEpoch; }
  // Both sides still registered as they were when the overlap was found.
  bool Live() const;
  bool Involves(const void* who) const {
    return who == bodyShape || who == volume || (rigidbody && who == static_cast<const void*>(rigidbody));
  }
};

// The overlaps of the last fixed step and the notifications that follow from
// the next: exits first, then enters, then stays, each in pair order. A pair
// whose volume (or body) was switched off and on again since the last step
// reads as an exit and a fresh enter. Notifications go to every component of
// both nodes that is enabled on an active node not being destroyed.
class TriggerPairs {
 public:
  TriggerPairs();
  // The overlaps of this step, to be filled in ascending pair order.
  std::vector<TriggerPair>& next() { return next_; }
  void Commit();
  // `who` (a collider or a rigid body) is being destroyed: its partners hear
  // exit now, and nothing more is said about it.
  void Forget(const void* who);
  // Nodes of a scene being torn down are not told about their neighbours going.
  void SetUnloading(const Scene* scene) { unloading_ = scene; }
  const std::vector<TriggerPair>& current() const { return current_; }

 private:
  void Dispatch();
  std::vector<TriggerPair> current_, next_, exits_;
  std::vector<uint32_t> enters_, stays_;  // indices into current_
  const Scene* unloading_ = nullptr;
  bool dispatching_ = false;
};

}  // namespace pm
