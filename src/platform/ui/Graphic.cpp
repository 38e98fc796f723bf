#include "platform/ui/Graphic.h"

#include "platform/engine/Prefab.h"
#include "platform/ui/CanvasGroup.h"

namespace pm {

float Graphic::EffectiveAlpha() const { return color.w * CanvasGroup::EffectiveAlpha(node()); }

void Graphic::Deserialize(PrefabReader& r) {
  r.Get("color", color);
  r.Get("raycastTarget", raycastTarget);
}

}  // namespace pm
