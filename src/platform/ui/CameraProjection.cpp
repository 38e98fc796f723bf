/*
 * Converts between world points and viewport pixels using matrices cached by Set, which has to be
 * called again whenever the camera or viewport changes.
 */
#include "platform/ui/CameraProjection.h"

namespace pm {

void MatrixProjection::Set(const Matrix4& view, const Matrix4& projection, const Vector4& viewport) {
  view_ = view;
  projection_ = projection;
  viewProjection_ = projection * view;
  inverseViewProjection_ = glm::inverse(viewProjection_);
  viewport_ = viewport;
}

Vector3 MatrixProjection::WorldToScreenPoint(const Vector3& world) const {
  Vector4 clip = viewProjection_ * Vector4(world, 1.0f);
  // Negating view-space z makes points in front positive: a z of -5 gives depth 5.
  float depth = -(view_ * Vector4(world, 1.0f)).z;
  // Avoids dividing by zero for points level with the camera.
  float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  Vector2 ndc{clip.x / w, clip.y / w};
  return {viewport_.x + (ndc.x * 0.5f + 0.5f) * viewport_.z, viewport_.y + (ndc.y * 0.5f + 0.5f) * viewport_.w, depth};
}

Vector3 MatrixProjection::ScreenToWorldPoint(const Vector3& screen) const {
  Vector2 ndc{(screen.x - viewport_.x) / viewport_.z * 2.0f - 1.0f,
              (screen.y - viewport_.y) / viewport_.w * 2.0f - 1.0f};
  // Two points on the pixel's ray, then the one at the asked distance.
  Vector4 nearH = inverseViewProjection_ * Vector4(ndc, -1.0f, 1.0f);
  Vector4 farH = inverseViewProjection_ * Vector4(ndc, 1.0f, 1.0f);
  Vector3 nearP = Vector3(nearH) / nearH.w;
  Vector3 farP = Vector3(farH) / farH.w;
  float nearD = -(view_ * Vector4(nearP, 1.0f)).z;
  float farD = -(view_ * Vector4(farP, 1.0f)).z;
  // Depth is linear along the ray: with nearD 1, farD 101 and an asked distance of 51, t is 0.5.
  // It is not clamped, so distances outside the two planes extrapolate.
  float t = std::fabs(farD - nearD) > 1e-12f ? (screen.z - nearD) / (farD - nearD) : 0.0f;
  return nearP + (farP - nearP) * t;
}

}  // namespace pm
