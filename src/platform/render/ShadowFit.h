#pragma once
#include "platform/engine/Math.h"

namespace pm {

class Camera;

struct ShadowSettings {
  float groundY = 0;       // the floor the view is fitted on
  float casterHeight = 4;  // tallest caster that must still cast into view
  float maxDistance = 60;  // for views reaching the horizon
  int resolution = 2048;   // shadow map texels (square)
};

// The light's view-projection (GL clip space) covering the part of the
// floor the camera sees, snapped to whole texels so shadows do not shimmer
// as the camera follows the avatar.
Matrix4 FitShadow(const Camera& cam, const Quaternion& lightRotation, const ShadowSettings& s);

}  // namespace pm
