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

// Delayed actions owned by a component. An action is dropped when its owner is
// destroyed or its node leaves the active hierarchy before it is due. Actions
// run after the frame's Update, like resumed engine routines.
class Scheduler {
 public:
  explicit Scheduler(Engine* engine);
  // Runs `fn` once `wait.seconds` of game time have passed, never earlier than
  // the next frame. `wait` must outlive the action (cached wait objects do).
  void AfterSeconds(Component* owner, const WaitForSeconds& wait, std::function<void()> fn);
  void AfterSeconds(Component* owner, float seconds, std::function<void()> fn);
  // Runs `fn` after `frames` frames; at once when frames <= 0.
  void AfterFrames(Component* owner, int frames, std::function<void()> fn);
  void Update();
  void Clear();
  size_t PendingCount() const;

 private:
  struct Entry {
    Handle<Component> owner;
    uint32_t epoch = 0;
    double startTime = 0;
    const WaitForSeconds* wait = nullptr;
    float seconds = 0;
    int64_t dueFrame = 0;  // for frame delays; also the earliest frame for time delays
    bool byFrames = false;
    bool done = false;
    std::function<void()> fn;
  };
  bool AddTimed(Component* owner, const WaitForSeconds* wait, float seconds, std::function<void()>& fn);
  Engine* engine_;
  std::vector<Entry> entries_;
};

}  // namespace pm
