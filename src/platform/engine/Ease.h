/*
 * Defines the easing curves and evaluates them inline through one switch, with name lookups
 * declared for code that stores easings as text.
 */
#pragma once
#include <cmath>
#include <cstdint>

namespace pm {

enum class Ease : uint8_t {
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
// Inline: every running tween evaluates one per frame.
[[gnu::always_inline]] inline float EaseEval(Ease e, float t) {
  constexpr float kBack = 1.70158f;
  if (e == Ease::OutQuad) return -t * (t - 2.0f);  // the default, ahead of the table jump
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    // The halves meet at t = 0.5: 2 * 0.25 = 0.5 and -1 + 3 * 0.5 = 0.5.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::OutQuart: {
      float u = t - 1;
      return -(u * u * u * u - 1);
    }
    case Ease::InOutSine: return -0.5f * (std::cos(3.14159265f * t) - 1);
    // Dips below zero before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
      // Both halves must use the same s; at u = 1 and u = -1 it cancels out and each gives 0.5.
      float s = kBack * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InOutCirc: {
      float u = t * 2;
      if (u < 1) return -0.5f * (std::sqrt(1 - u * u) - 1);
      u -= 2;
      // Past t = 1.5 u exceeds 1, and the clamp keeps the square root from becoming NaN.
      return 0.5f * (std::sqrt(std::fmax(0.0f, 1 - u * u)) + 1);
    }
  }
  // Reached only by a value outside the enum, which then runs linearly.
  return t;
}

const char* EaseName(Ease e);
bool EaseFromName(const char* name, Ease& out);

}  // namespace pm
