/*
 * Keeps the joystick that tools steer in an engine singleton and converts its radius into finger
 * travel.
 */
#include "characters/JoystickTarget.h"

#include "characters/JoysticksPanel.h"
#include "platform/engine/EngineSingleton.h"
#include "platform/ui/RectTransform.h"

void JoystickTarget::Set(JoysticksPanel* panel) { pm::EngineSingleton<JoysticksPanel>::Set(panel); }

JoysticksPanel* JoystickTarget::Get() { return pm::EngineSingleton<JoysticksPanel>::Get(); }

bool JoystickTarget::FingerReach(const JoysticksPanel& joy, pm::Vector2& centre, pm::Vector2& reach) {
  // Start fills radius and relay; on failure both outputs stay untouched.
  if (joy.radius <= 0 || !joy.rectTransform || !joy.relay()) return false;
  centre = joy.rectTransform->GetScreenCenter();
  // Canvas units to pixels per axis, as the joystick itself converts them.
  reach = {joy.radius / joy.xSreenWRadio, joy.radius / joy.yScreenHRadio};
  return true;
}
