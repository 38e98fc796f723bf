#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pm {

class RectTransform;

// Something the UI renderer draws inside its node's RectTransform.
// Drawing follows the hierarchy: a node's graphics, then its children, so
// later siblings are on top. Only Graphics can be hit by the pointer.
class Graphic : public Component {
 public:
  Vector4 color{1, 1, 1, 1};  // RGBA, 0..1
  // Whether the pointer can hit this graphic (see UIEventSystem).
  bool raycastTarget = true;

  // color.w (alpha) times the alpha of every CanvasGroup above (and on) the node.
  float EffectiveAlpha() const;
  // The node's RectTransform (remembered once found); null without one.
  RectTransform* rectTransform() const;

  // Enabled graphics are listed with the UI event system, which raycasts them.
  void OnEnable() override;
  void OnDisable() override;
  void Deserialize(PrefabReader& r) override;

 private:
  friend class UIEventSystem;
  int registryIndex_ = -1;
  mutable Handle<RectTransform> rect_;
};

}  // namespace pm
