#pragma once

class JoysticksPanel;

// Which joystick steers the avatar, for tools that drive it as a finger
// would (the runner's `joy` command, the autoplay bot). The scene that owns
// the movement joystick sets it; it reads null once that panel is gone.
class JoystickTarget {
 public:
  static void Set(JoysticksPanel* panel);
  static JoysticksPanel* Get();
};
