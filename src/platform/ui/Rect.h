#pragma once
#include "platform/engine/Math.h"

namespace pm {

// An axis-aligned rectangle: (x, y) is the minimum (bottom-left) corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static Rect MinMax(Vector2 mn, Vector2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so a point on the border of a button still hits it.
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

}  // namespace pm
