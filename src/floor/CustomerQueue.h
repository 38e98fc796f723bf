#pragma once
#include "platform/engine/Math.h"

// Where waiting customers stand outside the entrance (around the map's
// NPCNode): one line per desk, side by side; a desk's
// waiting parties stand one after the other in its line, the next to be
// called nearest the door. Spots are in the NPCNode's space (+z towards the
// entrance), with a little jitter so the lines look like people.
class CustomerQueue {
 public:
  static constexpr float kLineGap = 0.8f;   // between two lines
  static constexpr float kPlaceGap = 0.7f;  // between two people in a line
  static constexpr float kFront = 1.2f;     // the first place: two parties waiting stand about the spawn point
  static constexpr float kJitter = 0.08f;   // at most this far off the spot
  static constexpr float kTurn = 10.0f;     // at most this many degrees off facing the door

  // The spot of `place` (0: first) in line `line` of `lines`; jitterX and
  // jitterZ within -1..1 move it by up to kJitter.
  static pm::Vector3 Spot(int line, int lines, int place, float jitterX, float jitterZ);
  // The turn (yaw, degrees) of someone waiting, for a spread within -1..1.
  static float Facing(float spread) { return spread * kTurn; }
};
