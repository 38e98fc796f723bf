#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace pm {

// Delivers completions of outside services on the engine's main loop, the
// way service SDKs do: never inside the call that started the work, always
// after the components' Update on the main thread. The work goes on the
// current engine's one delay queue (Scheduler::Post), so work posted to an
// engine that is torn down (a restart) is dropped with it.
class MainLoop {
 public:
  // Runs `fn` once `delaySeconds` of unscaled game time have passed, after
  // the components' Update of a later frame than this one.
  static void Post(float delaySeconds, std::function<void()> fn);
  // Actions still waiting on the current engine.
  static size_t Pending();
  // Which loop runs now (the current engine's serial; 0 without one). Work
  // started on one loop that ends after a restart is not delivered on the next.
  static uint64_t Current();
};

}  // namespace pm
