/*
 * Turns a place in a line into a spawn-space position, with the lines centred on x = 0: three
 * lines stand at -0.8, 0 and 0.8.
 */
#include "floor/CustomerQueue.h"

#include <algorithm>

pm::Vector3 CustomerQueue::Spot(int line, int lines, int place, float jitterX, float jitterZ) {
  const float across = (static_cast<float>(line) - static_cast<float>(std::max(lines, 1) - 1) * 0.5f) * kLineGap;
  const float deep = kFront - static_cast<float>(std::max(place, 0)) * kPlaceGap;
  return {across + std::clamp(jitterX, -1.0f, 1.0f) * kJitter, 0, deep + std::clamp(jitterZ, -1.0f, 1.0f) * kJitter};
}
