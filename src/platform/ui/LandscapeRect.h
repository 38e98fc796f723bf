#pragma once
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pm {

class RectTransform;

// A second rect for its node, taken while the canvas is wider than tall (a
// phone held sideways); upright the node has the rect its prefab gives it.
// Only the fields given differ. Whoever lays the tree out calls Arrange.
class LandscapeRect : public Component {
 public:
  std::optional<Vector2> anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;

  // Puts the node in its landscape rect, or back in its upright one.
  void Arrange(bool landscape);

  void Deserialize(PrefabReader& r) override;

 private:
  struct Place {
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  };
  std::optional<Place> upright_;  // kept when first turned sideways
};

}  // namespace pm
