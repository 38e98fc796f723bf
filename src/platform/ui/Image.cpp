/*
 * Loads a filled image's settings on top of the Graphic ones, reporting out-of-range numbers
 * before correcting them, so a fillAmount of 1.5 raises an error and loads as 1.
 */
#include "platform/ui/Image.h"

#include "platform/engine/Prefab.h"

namespace pm {

void Image::Deserialize(PrefabReader& r) {
  Graphic::Deserialize(r);
  r.Get("sprite", sprite);
  r.GetEnum("fillMethod", fillMethod, {"Horizontal", "Vertical", "Radial360"});
  if (r.Get("fillAmount", fillAmount) && (fillAmount < 0.0f || fillAmount > 1.0f)) {
    r.Error("fillAmount must be within 0..1");
    fillAmount = Mathf::Clamp01(fillAmount);
  }
  if (r.Get("cornerRadius", cornerRadius) && cornerRadius < 0.0f) {
    r.Error("cornerRadius must not be negative");
    cornerRadius = 0.0f;
  }
  r.Get("preserveAspect", preserveAspect);
}

}  // namespace pm
