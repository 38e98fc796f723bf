/*
 * Keeps the foreground flag and its listeners in one process-local state.
 */
#include "platform/services/AppFocus.h"

#include "platform/engine/ProcessState.h"

namespace pm {

namespace {
struct FocusState {
  bool focused = true;
  Delegate<bool> changed;
};
ProcessLocal<FocusState> g_focus;
}  // namespace

bool AppFocus::focused() { return g_focus->focused; }

void AppFocus::Set(bool focused) {
  FocusState& s = g_focus.get();
  if (s.focused == focused) return;
  // Stored before the call, so a listener asking focused() sees the new state.
  s.focused = focused;
  s.changed.Invoke(focused);
}

Delegate<bool>& AppFocus::changed() { return g_focus->changed; }

}  // namespace pm
