/*
 * Fits a rect to the screen's safe area by turning the insets into anchors, size and position.
 */
#include "platform/ui/SafeArea.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace pm {

void SafeArea::Apply() {
  auto* rt = node()->GetComponent<RectTransform>();
  const Canvas* canvas = rt ? rt->canvas() : nullptr;
  // Leaves applied_ and scale_ untouched, so a later call tries again.
  if (!canvas) return;
  const Input::Insets& in = Engine::Get().input().safeArea();
  const float scale = canvas->scaleFactor();
  if (in == applied_ && scale == scale_) return;
  applied_ = in;
  scale_ = scale;
  // Insets in canvas units, the rect stretched over its parent less them.
  const float l = in.left / scale, r = in.right / scale, t = in.top / scale, b = in.bottom / scale;
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->pivot = {0, 0};
  // With scale 2, left 100 and right 0, l is 50 and the width shrinks by 50.
  rt->sizeDelta = {-l - r, -t - b};
  rt->SetAnchoredPosition({l, b});
}

}  // namespace pm
