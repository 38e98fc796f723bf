/*
 * Keeps a graphic listed with the UI event system while it is enabled, and works out its alpha and
 * RectTransform on demand.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"

namespace pm {

// Unlike the group alphas, color.w is not clamped here.
float Graphic::EffectiveAlpha() const { return color.w * CanvasGroup::EffectiveAlpha(node()); }

RectTransform* Graphic::rectTransform() const {
  // Only a successful lookup is remembered; while the handle gives null, each call searches again
  // and so finds a RectTransform added later.
  if (RectTransform* r = rect_.get()) return r;
  RectTransform* r = node()->GetComponent<RectTransform>();
  rect_ = Handle<RectTransform>::From(r);
  return r;
}

void Graphic::OnEnable() { Engine::Get().GetSystem<UIEventSystem>().AddGraphic(this); }

void Graphic::OnDisable() {
  if (auto* sys = Engine::Get().FindSystem<UIEventSystem>()) sys->RemoveGraphic(this);
}

void Graphic::Deserialize(PrefabReader& r) {
  r.Get("color", color);
  r.Get("raycastTarget", raycastTarget);
}

}  // namespace pm
