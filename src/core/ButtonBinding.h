#pragma once
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"

// How a button of the HUD or of a panel reaches the operation it stands for:
// its click calls `fn` on `owner` while the owner lives (a click after the
// owner is gone does nothing).
class ButtonBinding {
 public:
  // False when `at` is none or holds no Button.
  template <class T>
  static bool Bind(pm::Node* at, T* owner, void (T::*fn)()) {
    pm::Button* b = at ? at->GetComponent<pm::Button>() : nullptr;
    if (!b) return false;
    b->onClick.Add([me = pm::Handle<T>::From(owner), fn] {
      if (T* o = me.get()) (o->*fn)();
    });
    return true;
  }
};
