#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace pm {

enum class FillMethod {
  Horizontal,  // from the left edge
  Vertical,    // from the bottom edge
  Radial360,   // clockwise from the top
};

// A filled (optionally rounded) rectangle, tinted by `color`, showing the
// named sprite when it has one.
class Image : public Graphic {
 public:
  std::string sprite;  // sprite name; empty: plain colour
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;    // 0..1 of the rect shown along fillMethod
  float cornerRadius = 0.0f;  // canvas units, for rounded panels
  bool preserveAspect = false;

  void SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }
  void Deserialize(PrefabReader& r) override;
};

}  // namespace pm
