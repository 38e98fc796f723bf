#include "characters/JoystickTarget.h"

#include "characters/JoysticksPanel.h"

namespace {
pm::Handle<JoysticksPanel>& Target() {
  static pm::Handle<JoysticksPanel> h;
  return h;
}
}  // namespace

void JoystickTarget::Set(JoysticksPanel* panel) { Target() = pm::Handle<JoysticksPanel>::From(panel); }

JoysticksPanel* JoystickTarget::Get() { return Target().get(); }
