#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pm {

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
  void Deserialize(PrefabReader& r) override;
};

}  // namespace pm
