#pragma once
#include "core/JsonReader.h"

// The player's settings.
class SetData {
 public:
  bool music = true;  // background music (and sound effects) on
  bool shake = true;  // haptic feedback on
  bool joy = true;    // joystick graphics shown while touching

  bool operator==(const SetData&) const = default;

  template <class Self, class V>
  static void Fields(Self& d, V& v) {
    v.Opt("music", d.music);
    v.Opt("shake", d.shake);
    v.Opt("joy", d.joy);
  }
};
