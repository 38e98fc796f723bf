#pragma once
#include <functional>
#include <memory>

namespace pm {

// The one rule for process-wide state: it hangs off ProcessState, so that a
// "restart" (tests, the runner's restart command) gives a fresh process on the
// same save folder. Hold such state in a ProcessLocal (or register a reset
// hook). What every process shares is exempt: registries filled by code at
// start-up (component types, script commands, dump sections), the host's
// settings (log sink and file, the assets folder), immutable caches (meshes,
// the font) and counters that only hand out unique ids.
class ProcessState {
 public:
  static void AddResetHook(std::function<void()> hook);
  // Runs every hook, in the order they were added.
  static void Reset();
};

// A process-wide T: made on first use, dropped by ProcessState::Reset (the
// next use makes a fresh one). References to it do not survive a reset.
// Meant to be a static, at namespace scope or in a function.
template <class T>
class ProcessLocal {
 public:
  constexpr ProcessLocal() = default;
  ProcessLocal(const ProcessLocal&) = delete;
  ProcessLocal& operator=(const ProcessLocal&) = delete;

  T& get() {
    if (!value_) {
      if (!hooked_) {
        hooked_ = true;
        ProcessState::AddResetHook([this] { value_.reset(); });
      }
      value_ = std::make_unique<T>();
    }
    return *value_;
  }
  T* operator->() { return &get(); }
  T& operator*() { return get(); }
  // Null until first use and after a reset.
  T* existing() const { return value_.get(); }

 private:
  std::unique_ptr<T> value_;
  bool hooked_ = false;
};

}  // namespace pm
