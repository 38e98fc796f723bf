#include "platform/engine/Math.h"

namespace pm::Quat {

Vector3 ToEuler(const Quaternion& q) {
  // Inverse of Y * X * Z composition.
  Matrix4 m = glm::mat4_cast(q);
  float sx = -m[2][1];
  sx = Mathf::Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = 90 or -90, yaw and roll turn about the same axis, so z is fixed at 0 and y takes
    // both: (90, 30, 10) reads back as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Rounding noise just under 360 would otherwise show up for an angle of 0.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
  };
  return {wrap(x * Mathf::Rad2Deg), wrap(y * Mathf::Rad2Deg), wrap(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& fwd, const Vector3& upv) {
  // Vec::Normalized(fwd), tested as before: a finite length above 1e-5 leaves
  // a unit vector, which need not be measured again.
  const float fl = glm::length(fwd);
  if (!(fl > 1e-5f)) return Identity();
  Vector3 f = fwd / fl;
  if (!std::isfinite(fl) && glm::length(f) < 1e-6f) return Identity();
  Vector3 r = glm::cross(upv, f);
  // Vec::Normalized(r), with the length that was tested.
  float length = glm::length(r);
  if (length < 1e-6f) {
    r = glm::cross(Vector3(0, 0, -1) * (f.y > 0 ? -1.0f : 1.0f), f);
    length = glm::length(r);
  }
  r = length > 1e-5f ? r / length : Vector3(0.0f);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace pm::Quat
