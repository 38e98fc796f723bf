#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

namespace pm {

// Process-wide seedable generator (xorshift128), drawing as game engines do:
// integer ranges exclude the top, float ranges include it.
class Random {
 public:
  static void InitState(uint32_t seed);
  // [min, max) for integers; returns min when max <= min.
  static int Range(int min, int max);
  // [min, max] for floats.
  static float Range(float min, float max);
  // [0, 1] inclusive.
  static float value();
  static Vector2 insideUnitCircle();
  static uint32_t NextUInt();

  // Full generator state, for tests that need to restore it.
  struct State {
    uint32_t x, y, z, w;
  };
  static State GetState();
  static void SetState(State s);
};

// An independent generator with the same drawing rules (for code that must
// not disturb the global sequence).
class RandomStream {
 public:
  explicit RandomStream(uint32_t seed);
  uint32_t NextUInt();
  int Range(int min, int max);
  float Range(float min, float max);
  float value();

 private:
  uint32_t x_, y_, z_, w_;
};

}  // namespace pm
