/*
 * Of compares an element's transform version, size and screen with those of the last computation
 * and calls GetScreenRect only when one differs; Now supplies the screen part.
 */
#include "core/CachedScreenRect.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

CachedScreenRect::Screen CachedScreenRect::Now(const pm::RectTransform& rt) {
  const pm::Input& in = pm::Engine::Get().input();
  const pm::Canvas* canvas = rt.canvas();
  return {in.screenWidth(), in.screenHeight(), canvas ? canvas->scaleFactor() : 0};
}

const pm::Rect& CachedScreenRect::Of(const pm::RectTransform& rt, const Screen& screen) {
  // The node moves (and bumps its version) when its anchored position is set.
  const uint32_t version = rt.node()->transformVersion();
  // The stored screen starts with width -1, which no real screen has, so the first call computes
  // the rectangle.
  if (version != version_ || rt.sizeDelta != size_ || !(screen == screen_)) {
    version_ = version;
    size_ = rt.sizeDelta;
    screen_ = screen;
    rect_ = rt.GetScreenRect();
  }
  return rect_;
}
