#pragma once
#include "platform/engine/Math.h"

namespace pm {

// What the UI needs from a camera to place screen labels over world points.
// The renderer's cameras implement it; tests and headless runs can use
// MatrixProjection. Screen points are pixels, origin bottom left; z is the
// distance in front of the camera (negative behind it).
class CameraProjection {
 public:
  virtual ~CameraProjection() = default;
  virtual Vector3 WorldToScreenPoint(const Vector3& world) const = 0;
  // `screen.z` is the distance in front of the camera.
  virtual Vector3 ScreenToWorldPoint(const Vector3& screen) const = 0;
  virtual Vector2 pixelSize() const = 0;
};

// A projection given by a view matrix, a projection matrix (GL clip
// conventions: the camera looks along -z of its view space) and a viewport
// in pixels (x, y, width, height).
class MatrixProjection : public CameraProjection {
 public:
  MatrixProjection() = default;
  MatrixProjection(const Matrix4& view, const Matrix4& projection, const Vector4& viewport) {
    Set(view, projection, viewport);
  }
  void Set(const Matrix4& view, const Matrix4& projection, const Vector4& viewport);
  Vector3 WorldToScreenPoint(const Vector3& world) const override;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const override;
  Vector2 pixelSize() const override { return {viewport_.z, viewport_.w}; }

 private:
  Matrix4 view_{1.0f}, projection_{1.0f}, viewProjection_{1.0f}, inverseViewProjection_{1.0f};
  Vector4 viewport_{0, 0, 1, 1};
};

}  // namespace pm
