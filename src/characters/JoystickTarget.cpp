#include "characters/JoystickTarget.h"

#include "characters/JoysticksPanel.h"
#include "platform/ui/RectTransform.h"

namespace {
pm::Handle<JoysticksPanel>& Target() {
  static pm::Handle<JoysticksPanel> h;
  return h;
}
}  // namespace

void JoystickTarget::Set(JoysticksPanel* panel) { Target() = pm::Handle<JoysticksPanel>::From(panel); }

JoysticksPanel* JoystickTarget::Get() { return Target().get(); }

bool JoystickTarget::FingerReach(const JoysticksPanel& joy, pm::Vector2& centre, pm::Vector2& reach) {
  if (joy.radius <= 0 || !joy.rectTransform || !joy.relay()) return false;
  centre = joy.rectTransform->GetScreenCenter();
  // Canvas units to pixels per axis, as the joystick itself converts them.
  reach = {joy.radius / joy.xSreenWRadio, joy.radius / joy.yScreenHRadio};
  return true;
}
