#pragma once
#include "platform/engine/Math.h"

// How the camera frames the map on the screen it has: the whole width of
// the map's view box on an upright phone (no station cut off at a side),
// never so far out that the world shrinks below kMinUnits canvas units per
// world unit nor so near that it grows beyond kMaxUnits (a phone held
// sideways shows a strip of the floor at the size it has upright); and the
// floor point to centre for a wanted one, kept inside the view box so that
// its edges stop at the screen's (or under the HUD's top band) instead of
// showing what lies beyond. Plain arithmetic on the floor plane (map space:
// x across the screen, z into it), for any screen.
class CameraFit {
 public:
  static constexpr float kMinUnits = 52.0f;
  static constexpr float kMaxUnits = 64.0f;

  struct Screen {
    float width = 1, height = 1;  // pixels
    float canvasScale = 1;        // screen pixels per canvas unit of the HUD
    float topInset = 0;           // pixels at the top the HUD keeps
  };
  struct View {
    float minX, maxX, minZ, maxZ;  // map space
  };

  // The orthographic size (half the view's height in world units).
  static float OrthoSize(const Screen& s, const View& v);
  // The floor point (map space x, z) to put at the screen's centre when
  // `wanted` should be in view, for a camera of `ortho` looking down at
  // `sinPitch` (the floor's depth shrinks by it on screen).
  static pm::Vector2 Centre(pm::Vector2 wanted, float ortho, float sinPitch, const Screen& s, const View& v);
};
