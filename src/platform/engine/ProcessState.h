#pragma once
#include <functional>

namespace pm {

// Process-wide singletons register how to forget themselves, so that a
// "restart" (tests, the runner's restart command) gives a fresh process state.
class ProcessState {
 public:
  static void AddResetHook(std::function<void()> hook);
  static void Reset();
};

}  // namespace pm
