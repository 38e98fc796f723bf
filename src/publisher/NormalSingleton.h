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
    auto& s = slot_.get();
    if (!s) s = std::make_shared<T>();
    return s;
  }
  static T* Existing() {
    auto* s = slot_.existing();
    return s ? s->get() : nullptr;
  }

 private:
  static inline pm::ProcessLocal<std::shared_ptr<T>> slot_;
};
