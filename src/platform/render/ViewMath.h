#pragma once
#include "platform/engine/Math.h"

namespace pm::ViewMath {

// World (left-handed, Y up) to GL eye space for a viewer at `pos` with
// `rot`: the viewer looks along its +Z, GL looks along -Z, so z flips here.
inline Matrix4 View(const Vector3& pos, const Quaternion& rot) {
  Matrix4 inv = glm::mat4_cast(glm::conjugate(rot)) * glm::translate(Matrix4(1.0f), -pos);
  return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * inv;
}

// GL clip space (depth -1..1); `halfHeight` is the orthographic size.
inline Matrix4 Ortho(float halfHeight, float aspect, float nearPlane, float farPlane) {
  return glm::ortho(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight, nearPlane, farPlane);
}

inline Matrix4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
  return glm::perspective(fovDegrees * Mathf::Deg2Rad, aspect, nearPlane, farPlane);
}

}  // namespace pm::ViewMath
