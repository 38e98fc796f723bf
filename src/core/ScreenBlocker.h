#pragma once
#include "core/CachedScreenRect.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class RectTransform;
}

// A HUD element that covers the world (a button, the coin bar, a hint): while
// it is shown, nothing floating over the world (LabelLayout) is put under it.
// It registers itself while enabled, so nothing searches the HUD.
class ScreenBlocker : public pm::Component {
 public:
  // Where it covers `screen` (pixels from the bottom left); false while it
  // covers nothing (no rect, shrunk to nothing).
  bool ScreenRect(const CachedScreenRect::Screen& screen, pm::Rect& out);
  const pm::RectTransform* rect() const { return rect_.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  pm::Handle<pm::RectTransform> rect_;
  CachedScreenRect screen_;
};
