#pragma once

namespace pm {

enum class Ease {
  OutQuad,  // the default
  Linear,
  InQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  OutQuart,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InOutCirc,
};

// Maps normalised time 0..1 to progress (may overshoot for the back easings).
float EaseEval(Ease e, float t);
const char* EaseName(Ease e);
bool EaseFromName(const char* name, Ease& out);

}  // namespace pm
