#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class RectTransform;
struct Rect;
}  // namespace pm

// A HUD element that covers the world (a button, the coin bar, a hint): while
// it is shown, nothing floating over the world (LabelLayout) is put under it.
// It registers itself while enabled, so nothing searches the HUD.
class ScreenBlocker : public pm::Component {
 public:
  // Where it covers the screen (pixels from the bottom left); false while it
  // covers nothing (no rect, shrunk to nothing).
  bool ScreenRect(pm::Rect& out) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  pm::Handle<pm::RectTransform> rect_;
};
