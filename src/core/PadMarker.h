#pragma once

namespace pm {
class Node;
}

// The look of a pad's marker, shared by every pad of the game.
class PadMarker {
 public:
  static constexpr float kPressedScale = 1.3f;
  static constexpr float kScaleTime = 0.2f;
  static constexpr float kShownHeight = 0.1f;

  // The avatar stepped on the pad: the marker grows to 1.3 in 0.2 s.
  static void Press(pm::Node* marker);
  // The avatar left: back to 1 in 0.2 s.
  static void Release(pm::Node* marker);
  // Shown markers sit at local height 0.1, hidden ones at `hiddenHeight`
  // (below the floor); local x and z are kept.
  static void SetShown(pm::Node* marker, bool shown, float hiddenHeight);
};
