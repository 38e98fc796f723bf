#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace pm {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A label laid out inside its node's rect. Labels do not take the pointer
// unless raycastTarget is set, so they never hide the button under them.
class Text : public Graphic {
 public:
  Text() {
    color = {0, 0, 0, 1};
    raycastTarget = false;
  }
  std::string text;
  std::string term;        // prefab field "term": the localisation term the text shows
  float fontSize = 40.0f;  // canvas units (line height)
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bold = false;
  bool wrap = false;  // break lines at the rect's width

  // 0, 1, 2 for left, center, right; 0, 1, 2 for top, middle, bottom.
  int horizontalAlign() const { return static_cast<int>(alignment) % 3; }
  int verticalAlign() const { return static_cast<int>(alignment) / 3; }
  void Deserialize(PrefabReader& r) override;
};

}  // namespace pm
