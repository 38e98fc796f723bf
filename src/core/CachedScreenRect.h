#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/ui/Rect.h"

namespace pm {
class RectTransform;
}

// A HUD rect's place on screen (pixels from the bottom left), worked out
// again only when its node moved, its size changed or the screen did: HUD
// elements mostly stand still, and working a rect out is dear for a
// per-frame path.
class CachedScreenRect {
 public:
  // The screen a rect was placed for: its size and the canvas's scale.
  struct Screen {
    int width = -1, height = -1;
    float scale = 0;
    bool operator==(const Screen&) const = default;
  };
  // The screen now, for `rt`'s canvas.
  static Screen Now(const pm::RectTransform& rt);

  const pm::Rect& Of(const pm::RectTransform& rt, const Screen& screen);
  const pm::Rect& Of(const pm::RectTransform& rt) { return Of(rt, Now(rt)); }

 private:
  uint32_t version_ = 0;
  pm::Vector2 size_{-1, -1};
  Screen screen_;
  pm::Rect rect_;
};
