#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Tween.h"
#include "platform/ui/CameraProjection.h"
#include "platform/ui/Rect.h"

namespace pm {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A view of the world from its node: the camera looks along the node's
// forward (+Z), up is the node's up. Screen points are pixels with the
// origin at the bottom left; z of a screen point is the distance in front
// of the camera. Prefab fields: orthographic, orthographicSize,
// fieldOfView, nearClipPlane, farClipPlane, clearColor, depth, overUi.
class Camera : public Component, public CameraProjection {
 public:
  bool orthographic = true;
  float orthographicSize = 5.0f;  // half the view height in world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Vector4 clearColor{0.53f, 0.78f, 0.92f, 1.0f};
  float depth = 0;  // cameras draw in increasing depth
  // Drawn after the UI, only inside `windows` (screen pixels): 3D models
  // shown in a panel's windows, over the panel's own background.
  bool overUi = false;
  std::vector<Rect> windows;

  // The enabled camera tagged "MainCamera", else the first enabled camera.
  static Camera* main();
  static const std::vector<Camera*>& all();

  // Render target size; the screen unless an off-screen target is set.
  int pixelWidth() const;
  int pixelHeight() const;
  void SetTargetSize(int w, int h);  // 0, 0: the screen
  float aspect() const;

  // World (left-handed) to GL eye space: the z flip happens here.
  Matrix4 worldToCameraMatrix() const;
  // GL clip space, depth -1..1.
  Matrix4 projectionMatrix() const;
  Matrix4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vector3 WorldToScreenPoint(const Vector3& world) const override;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // `screen.z` is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const override;
  Vector2 pixelSize() const override { return {static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight())}; }
  Ray ScreenPointToRay(const Vector2& screen) const;

  void OnEnable() override;
  void OnDisable() override;
  void Deserialize(PrefabReader& r) override;

 private:
  // View and projection as last built, with what they were built from:
  // labels ask for screen points many times a frame of a camera that stays put.
  struct Built {
    Matrix4 from{0.0f};
    Vector4 settings{0.0f};
    float aspect = 0;
    bool orthographic = false;
    Matrix4 view{1.0f}, projection{1.0f};
  };
  const Built& Matrices() const;
  int targetW_ = 0, targetH_ = 0;
  mutable Built built_;
};

// Camera tweens in the usual engine-tween style; they belong to the camera's node.
Tween DOOrthoSize(Camera* cam, float to, float duration);
Tween DOFieldOfView(Camera* cam, float to, float duration);

}  // namespace pm
