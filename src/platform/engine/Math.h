#pragma once
// World conventions: Y up, left-handed, yaw clockwise from +Z seen from above.
// glm's quaternion algebra gives the same numbers as the usual game-engine
// convention; only the renderer has to care about handedness.
#define GLM_FORCE_XYZW_ONLY
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pm {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace Mathf {
constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline bool Approximately(float a, float b) {
  return std::fabs(a - b) < 1e-5f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
}
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Shortest signed difference between two angles in degrees.
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}
}  // namespace Mathf

namespace Vec {
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline float Distance(const Vector2& a, const Vector2& b) { return glm::length(a - b); }
inline Vector3 Normalized(const Vector3& v) {
  float l = glm::length(v);
  return l > 1e-5f ? v / l : Vector3(0.0f);
}
inline Vector2 Normalized(const Vector2& v) {
  float l = glm::length(v);
  return l > 1e-5f ? v / l : Vector2(0.0f);
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
// Unsigned angle in degrees between two vectors; 0 when either is zero.
inline float Angle(const Vector2& a, const Vector2& b) {
  float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (d < 1e-15f) return 0.0f;
  return std::acos(Mathf::Clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
inline float Angle(const Vector3& a, const Vector3& b) {
  float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (d < 1e-15f) return 0.0f;
  return std::acos(Mathf::Clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
inline Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
  Vector3 d = target - cur;
  float l = glm::length(d);
  if (l <= maxDelta || l < 1e-9f) return target;
  return cur + d / l * maxDelta;
}
constexpr Vector3 forward{0, 0, 1};
constexpr Vector3 up{0, 1, 0};
constexpr Vector3 right{1, 0, 0};
}  // namespace Vec

namespace Quat {
inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }  // glm order: w, x, y, z
// glm::angleAxis of `degrees` about a unit axis. A turn of +0 is (1, +0, +0,
// +0) to the bit (cos 0 and sin 0 are exact), taken without the sine and
// cosine: most Euler angles turn about one axis only.
inline Quaternion AngleAxisDegrees(float degrees, const Vector3& axis) {
  if (degrees == 0.0f && !std::signbit(degrees)) return Quaternion(1, 0, 0, 0);
  return glm::angleAxis(degrees * Mathf::Deg2Rad, axis);
}
// Euler angles in degrees, applied Z, then X, then Y.
inline Quaternion Euler(float x, float y, float z) {
  Quaternion qx = AngleAxisDegrees(x, Vector3(1, 0, 0));
  Quaternion qy = AngleAxisDegrees(y, Vector3(0, 1, 0));
  Quaternion qz = AngleAxisDegrees(z, Vector3(0, 0, 1));
  return qy * qx * qz;
}
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
Vector3 ToEuler(const Quaternion& q);  // degrees, each in [0, 360)
// Rotation whose forward (+Z) looks along `fwd` with `upv` as up.
Quaternion LookRotation(const Vector3& fwd, const Vector3& upv = Vec::up);
inline Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
  Quaternion r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
  return glm::normalize(r);
}
inline Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::slerp(a, b, Mathf::Clamp01(t));
}
inline float Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}
inline Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}
}  // namespace Quat

}  // namespace pm
