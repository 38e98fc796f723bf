#include "game/CameraFit.h"

#include <algorithm>

float CameraFit::OrthoSize(const Screen& s, const View& v) {
  const float w = std::max(s.width, 1.0f), h = std::max(s.height, 1.0f);
  const float canvasHeight = h / std::max(s.canvasScale, 1e-4f);
  const float fitWidth = (v.maxX - v.minX) * h / (2 * w);
  return std::clamp(fitWidth, canvasHeight / (2 * kMaxUnits), canvasHeight / (2 * kMinUnits));
}

pm::Vector2 CameraFit::Centre(pm::Vector2 wanted, float ortho, float sinPitch, const Screen& s, const View& v) {
  const float h = std::max(s.height, 1.0f);
  const float perUnit = h / (2 * std::max(ortho, 1e-3f));  // pixels per world unit across
  const float perDepth = perUnit * std::max(sinPitch, 0.05f);
  pm::Vector2 c = wanted;
  // Across: the whole box when it fits, else the wanted point kept off the sides.
  const float halfWidth = std::max(s.width, 1.0f) * 0.5f / perUnit;
  if (v.maxX - v.minX <= 2 * halfWidth)
    c.x = (v.minX + v.maxX) * 0.5f;
  else
    c.x = std::clamp(wanted.x, v.minX + halfWidth, v.maxX - halfWidth);
  // Into the screen: the free rows are from the bottom up to the top band.
  const float top = std::max(h - s.topInset, 1.0f);
  const float below = h * 0.5f / perDepth, above = (top - h * 0.5f) / perDepth;
  if (v.maxZ - v.minZ <= top / perDepth)
    c.y = (v.minZ + v.maxZ) * 0.5f - (top * 0.5f - h * 0.5f) / perDepth;
  else
    c.y = std::clamp(wanted.y, v.minZ + below, v.maxZ - above);
  return c;
}
