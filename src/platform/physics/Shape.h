#pragma once
#include "platform/engine/Math.h"

namespace pm {

struct Aabb {
  Vector3 min{0.0f};
  Vector3 max{0.0f};
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  Aabb Expanded(float by) const { return {min - Vector3(by), max + Vector3(by)}; }
  Aabb Union(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
  Vector3 Centre() const { return (min + max) * 0.5f; }
  // The middle of its bottom face: where one stands in it on the floor.
  Vector3 BaseCentre() const { return {(min.x + max.x) * 0.5f, min.y, (min.z + max.z) * 0.5f}; }
};

// A collider's volume in world space. Spheres and capsules are both a segment
// swept by a radius (a sphere's segment has zero length); boxes are oriented.
struct WorldShape {
  enum class Kind : uint8_t { Box, Swept };
  Kind kind = Kind::Swept;
  // Box: centre, unit axes and half extents along them.
  Vector3 center{0.0f};
  Vector3 axis[3] = {Vec::right, Vec::up, Vec::forward};
  Vector3 half{0.0f};
  // Swept sphere: segment a-b and radius.
  Vector3 a{0.0f};
  Vector3 b{0.0f};
  float radius = 0.0f;
  Aabb bounds;

  static WorldShape Box(const Vector3& center, const Quaternion& rotation, const Vector3& half);
  static WorldShape Swept(const Vector3& a, const Vector3& b, float radius);
  // The same in place (colliders rebuild theirs every time they move); only
  // the fields of the new kind are written.
  void SetBox(const Vector3& center, const Quaternion& rotation, const Vector3& half);
  void SetSwept(const Vector3& p, const Vector3& q, float r) {
    kind = Kind::Swept;
    a = p;
    b = q;
    radius = r;
    center = (p + q) * 0.5f;
    bounds = {glm::min(p, q) - Vector3(r), glm::max(p, q) + Vector3(r)};
  }
  // SetSwept for an upright segment: `c` moved down and up by `half`.
  void SetUpright(const Vector3& c, float half, float r) {
    kind = Kind::Swept;
    float lo = c.y - half, hi = c.y + half;
    a = {c.x, lo, c.z};
    b = {c.x, hi, c.z};
    radius = r;
    center = {c.x, (lo + hi) * 0.5f, c.z};
    bounds = {{c.x - r, lo - r, c.z - r}, {c.x + r, hi + r, c.z + r}};
  }
  // Point in box space (no scale: half extents already carry it).
  Vector3 ToBoxSpace(const Vector3& p) const {
    Vector3 d = p - center;
    return {glm::dot(d, axis[0]), glm::dot(d, axis[1]), glm::dot(d, axis[2])};
  }
  Vector3 FromBoxSpace(const Vector3& dir) const;
};

// How far a swept sphere (segment a-b, radius r) sinks into a shape: the unit
// normal pointing out of the shape and the depth to push along it. False when
// they do not touch within `tolerance`; depth is then meaningless, and it is
// negative when they are apart but within the tolerance.
bool SweptContact(const Vector3& a, const Vector3& b, float r, const WorldShape& s, float tolerance, Vector3& normal,
                  float& depth);

// True when two shapes whose bounds overlap (the caller's test) share any point.
bool OverlapWithinBounds(const WorldShape& p, const WorldShape& q);

// Distance along a unit ray to where it enters the shape, up to maxDistance.
// A ray that starts inside the shape does not hit it.
bool RayShape(const Vector3& origin, const Vector3& dir, float maxDistance, const WorldShape& s, float& distance,
              Vector3& normal);

// Closest points of segments p0-p1 and q0-q1.
void ClosestOnSegments(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1, Vector3& onP,
                       Vector3& onQ);

}  // namespace pm
