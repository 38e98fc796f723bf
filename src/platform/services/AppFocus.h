#pragma once
#include "platform/engine/Delegate.h"

namespace pm {

// Whether the game is in the foreground: the shells report the page being
// hidden or shown and the window losing or gaining focus. Listeners hear of
// each change once; a report of the state already held changes nothing.
// Process state: a restart starts focused, with no listeners.
class AppFocus {
 public:
  static bool focused();
  static void Set(bool focused);
  // Called with the new state.
  static Delegate<bool>& changed();
};

}  // namespace pm
