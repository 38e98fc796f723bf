/*
 * Keeps a world's enabled cameras in a list sorted by depth and converts points between world
 * space and screen pixels. World to screen goes through view and projection matrices, cached until
 * the node's transform, the aspect or a lens setting changes. The way back skips the matrices and
 * works from the view's size at the given distance, then the node's rotation and position; picking
 * rays are built on it.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ViewMath.h"

namespace pm {
Camera* Camera::main() {
  const auto& all = Camera::all();
  for (Camera* c : all)
    if (c->node()->tag == "MainCamera") return c;
  return all.empty() ? nullptr : all.front();
}

const std::vector<Camera*>& Camera::all() {
  static const std::vector<Camera*> none;
  RenderWorld* w = RenderWorld::Current();
  return w ? w->cameras.items : none;
}

void Camera::OnEnable() {
  auto& list = RenderWorld::For(*this).cameras;
  list.Add(this);
  // Stable, so cameras of equal depth keep their order in the list. The front, which main() falls
  // back to, has the lowest depth.
  std::stable_sort(list.items.begin(), list.items.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

void Camera::OnDisable() { RenderWorld::For(*this).cameras.Remove(this); }

int Camera::pixelWidth() const { return targetW_ > 0 ? targetW_ : Screen::width(); }
int Camera::pixelHeight() const { return targetH_ > 0 ? targetH_ : Screen::height(); }

void Camera::SetTargetSize(int w, int h) {
  targetW_ = w;
  targetH_ = h;
}

float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const { return ViewMath::View(node()->position(), node()->rotation()); }

Matrix4 Camera::projectionMatrix() const {
  return orthographic ? ViewMath::Ortho(orthographicSize, aspect(), nearClipPlane, farClipPlane)
                      : ViewMath::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

const Camera::Built& Camera::Matrices() const {
  const Matrix4& from = node()->localToWorld();
  Vector4 settings(orthographicSize, fieldOfView, nearClipPlane, farClipPlane);
  float a = aspect();
  // Compared exactly, so any change rebuilds both matrices. The returned reference is to the cache
  // itself, which a later rebuild overwrites.
  if (from != built_.from || settings != built_.settings || a != built_.aspect || orthographic != built_.orthographic) {
    built_.from = from;
    built_.settings = settings;
    built_.aspect = a;
    built_.orthographic = orthographic;
    built_.view = worldToCameraMatrix();
    built_.projection = projectionMatrix();
  }
  return built_;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Built& m = Matrices();
  Vector4 eye = m.view * Vector4(world, 1.0f);
  Vector4 clip = m.projection * eye;
  float w = orthographic ? 1.0f : clip.w;
  // Keeps the division finite for a point in the plane of a perspective camera, where clip.w is 0.
  if (std::fabs(w) < 1e-9f) w = 1e-9f;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -eye.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector3 v = WorldToViewportPoint(world);
  return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  // Pixels to -1..1: x = 600 on an 800 wide target gives 0.5. With orthographicSize 5 and aspect
  // 1.6 that is 4 units to the right.
  float nx = screen.x / pixelWidth() * 2.0f - 1.0f;
  float ny = screen.y / pixelHeight() * 2.0f - 1.0f;
  const Node* n = node();
  Vector3 local;
  if (orthographic) {
    local = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
  } else {
    // Half the view height at distance 1, about 0.577 for 60 degrees, so it scales with screen.z.
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    local = {nx * t * aspect() * screen.z, ny * t * screen.z, screen.z};
  }
  return n->position() + n->rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  const Node* n = node();
  if (orthographic) {
    Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    return {origin, n->forward()};
  }
  // Any positive distance would give the same direction; 1 keeps it simple.
  Vector3 far = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
  return {n->position(), Vec::Normalized(far - n->position())};
}

void Camera::Deserialize(PrefabReader& r) {
  r.Get("orthographic", orthographic);
  r.Get("orthographicSize", orthographicSize);
  r.Get("fieldOfView", fieldOfView);
  r.Get("nearClipPlane", nearClipPlane);
  r.Get("farClipPlane", farClipPlane);
  r.Get("clearColor", clearColor);
  r.Get("overUi", overUi);
  // The list is sorted in OnEnable, so an enabled camera leaves and rejoins it to take the place
  // of its new depth.
  if (r.Get("depth", depth) && isActiveAndEnabled()) {
    OnDisable();
    OnEnable();
  }
}

Tween DOOrthoSize(Camera* cam, float to, float duration) {
  // The lambdas hold a handle and test it on each call, while `cam` itself is dereferenced here
  // and must not be null.
  auto h = Handle<Camera>::From(cam);
  return DOTween::To(
      cam->node(), [h]() { return h ? h->orthographicSize : 0.0f; },
      [h](float v) {
        if (h) h->orthographicSize = v;
      },
      to, duration);
}

Tween DOFieldOfView(Camera* cam, float to, float duration) {
  auto h = Handle<Camera>::From(cam);
  return DOTween::To(
      cam->node(), [h]() { return h ? h->fieldOfView : 0.0f; },
      [h](float v) {
        if (h) h->fieldOfView = v;
      },
      to, duration);
}

}  // namespace pm
