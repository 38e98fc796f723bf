#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Handle.h"

namespace pm {

class Engine;
class Component;

// A reusable wait object, like an engine's "wait for seconds" yield instruction.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};

// The engine's one queue of delayed work, run after the frame's Update (like
// resumed engine routines). Two kinds of work share it and its rules:
// - routines belong to a component: scheduling needs an owner active in the
//   hierarchy, and the routine is dropped when its owner is destroyed or its
//   node leaves the active hierarchy before it is due;
// - posted work belongs to the engine (outside services' completions): it is
//   dropped only with the engine.
// Time delays never run in the frame that scheduled them. Work due in the same
// frame runs in the order it fell due, then the order it was scheduled; work
// scheduled while the queue runs waits for a later frame.
class Scheduler {
 public:
  explicit Scheduler(Engine* engine);
  // Runs `fn` once `wait.seconds` of game time have passed, never earlier than
  // the next frame. `wait` must outlive the action (cached wait objects do).
  // False (refused and reported) without an action or an active owner.
  bool AfterSeconds(Component* owner, const WaitForSeconds& wait, std::function<void()> fn);
  bool AfterSeconds(Component* owner, float seconds, std::function<void()> fn);
  // Runs `fn` after `frames` frames; at once when frames <= 0.
  bool AfterFrames(Component* owner, int frames, std::function<void()> fn);
  // Runs `fn` once `unscaledSeconds` of unscaled time have passed, in a later
  // frame than this one, whatever the time scale.
  bool Post(float unscaledSeconds, std::function<void()> fn);
  void Update();
  // Drops everything (the engine is torn down).
  void Clear();
  // Work still waiting: all of it, or only the posted kind.
  size_t PendingCount() const;
  size_t PostedCount() const;

 private:
  enum class Clock : uint8_t { Scaled, Unscaled, Frames };
  struct Entry {
    Handle<Component> owner;  // empty for posted work
    uint32_t epoch = 0;
    Clock clock = Clock::Scaled;
    bool posted = false;
    bool done = false;
    double start = 0;                      // the clock's reading when scheduled
    const WaitForSeconds* wait = nullptr;  // else `seconds`
    float seconds = 0;
    int64_t dueFrame = 0;  // for frame delays; the earliest frame for time delays
    uint64_t seq = 0;
    std::function<void()> fn;
  };
  bool Add(Component* owner, Clock clock, const WaitForSeconds* wait, float seconds, int frames,
           std::function<void()>& fn);
  // Seconds since `e` fell due (0 for frame delays), or a negative value while it waits.
  double Overdue(const Entry& e, int64_t frame) const;
  bool OwnerGone(const Entry& e) const;
  Engine* engine_;
  std::vector<Entry> entries_;
  struct Due {
    double overdue;
    uint64_t seq;
    size_t index;
  };
  std::vector<Due> due_;
  uint64_t nextSeq_ = 0;
};

}  // namespace pm
