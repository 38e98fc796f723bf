#pragma once
#include <memory>

#include "platform/engine/ProcessState.h"

// A plain-object singleton: created with its parameterless constructor on
// first use, the same object afterwards; forgotten when the process state is
// reset (a restart). Held in a shared_ptr so services can keep weak links.
template <class T>
class NormalSingleton {
 public:
  static T& Instance() { return *Shared(); }
  static std::shared_ptr<T> Shared() {
    auto& s = Slot();
    if (!s) {
      s = std::make_shared<T>();
      RegisterReset();
    }
    return s;
  }
  static T* Existing() { return Slot().get(); }

 private:
  static std::shared_ptr<T>& Slot() {
    static std::shared_ptr<T> s;
    return s;
  }
  static void RegisterReset() {
    static bool registered = [] {
      pm::ProcessState::AddResetHook([] { Slot().reset(); });
      return true;
    }();
    (void)registered;
  }
};
