/*
 * Builds tweens that read and write a component's alpha through a Handle tested on each access, so
 * a null handle reads as 0 and writes nothing. Writes are clamped to 0..1, so an overshoot of 1.2
 * is stored as 1.
 */
#include "platform/ui/UITweens.h"

#include "platform/engine/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace pm {

Tween DOFade(CanvasGroup* group, float to, float duration) {
  if (!group) return {};
  Handle<CanvasGroup> h = Handle<CanvasGroup>::From(group);
  return DOTween::To(
      group->node(), [h]() { return h ? h->alpha : 0.0f; },
      [h](float v) {
        if (h) h->alpha = Mathf::Clamp01(v);
      },
      to, duration);
}

Tween DOFade(Graphic* graphic, float to, float duration) {
  if (!graphic) return {};
  Handle<Graphic> h = Handle<Graphic>::From(graphic);
  return DOTween::To(
      graphic->node(), [h]() { return h ? h->color.w : 0.0f; },
      [h](float v) {
        if (h) h->color.w = Mathf::Clamp01(v);
      },
      to, duration);
}

}  // namespace pm
