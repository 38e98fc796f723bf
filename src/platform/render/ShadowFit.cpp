#include "platform/render/ShadowFit.h"

#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/ViewMath.h"

namespace pm {

Matrix4 FitShadow(const Camera& cam, const Quaternion& lightRot, const ShadowSettings& s) {
  const float w = static_cast<float>(cam.pixelWidth()), h = static_cast<float>(cam.pixelHeight());
  const Vector2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  Matrix4 lightView = ViewMath::View(Vector3(0), lightRot);
  Vector3 lo(1e30f), hi(-1e30f);
  for (const Vector2& c : corners) {
    Ray ray = cam.ScreenPointToRay(c);
    for (float planeY : {s.groundY, s.groundY + s.casterHeight}) {
      float t = s.maxDistance;
      if (std::fabs(ray.direction.y) > 1e-4f) {
        float hit = (planeY - ray.origin.y) / ray.direction.y;
        if (hit > 0) t = std::min(hit, s.maxDistance);
      }
      Vector3 p = Vector3(lightView * Vector4(ray.GetPoint(t), 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  // Snap the window to texels of a fixed size for this view.
  float extent = std::max(hi.x - lo.x, hi.y - lo.y);
  float texel = extent / static_cast<float>(s.resolution);
  if (texel > 0) {
    lo.x = std::floor(lo.x / texel) * texel;
    lo.y = std::floor(lo.y / texel) * texel;
  }
  hi.x = lo.x + extent;
  hi.y = lo.y + extent;
  // Eye space looks down -Z: the nearest point has the largest z. Casters
  // between the light and the view volume are kept by a generous margin.
  const float margin = 50;
  return glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - margin, -lo.z + 1.0f) * lightView;
}

}  // namespace pm
