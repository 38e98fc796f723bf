#pragma once

#include "platform/engine/Math.h"

class JoysticksPanel;

// Which joystick steers the avatar, for tools that drive it as a finger
// would (the runner's `joy` command, the autoplay bot). The scene that owns
// the movement joystick sets it; it reads null once that panel is gone.
class JoystickTarget {
 public:
  static void Set(JoysticksPanel* panel);
  static JoysticksPanel* Get();
  // Where a finger rests on `joy` and how far (in screen pixels, per axis)
  // it travels for a full deflection; false until the panel has started.
  static bool FingerReach(const JoysticksPanel& joy, pm::Vector2& centre, pm::Vector2& reach);
};
