/*
 * Answers geometric questions about two kinds of world shape, oriented boxes and segments swept by
 * a radius: contact normal and depth, plain overlap, and ray entry. Box cases bring the other
 * shape or the ray into box space, where the box is centred on the origin with its sides along the
 * axes, and turn normals back afterwards. Swept pairs reduce to the closest points of their
 * segments, compared with the summed radii. The tests keep no state between calls; a shape must
 * have been filled by one of WorldShape's setters first.
 */
#include "platform/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pm {
namespace {

// Compared with lengths in some places and squared lengths in others: against a squared length it
// stands for a length of 0.001, while kEps * kEps stands for 1e-6.
constexpr float kEps = 1e-6f;

// Branch-free, unlike glm's generic abs and max.
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vector3 PositivePart(const Vector3& v) { return {std::max(v.x, 0.0f), std::max(v.y, 0.0f), std::max(v.z, 0.0f)}; }

// Signed distance from a box-space point to a box of half extents h, with the
// outward normal of the nearest feature.
float BoxDistance(const Vector3& p, const Vector3& h, Vector3& n) {
  // Each component tells how far the point lies past that pair of faces, negative between them.
  Vector3 q = Abs(p) - h;
  Vector3 outside = PositivePart(q);
  float out = glm::length(outside);
  if (out > 0.0f) {
    // The offsets came from absolute values, so the signs of p are put back to point the normal to
    // the point's own side.
    n = Vector3(p.x < 0 ? -outside.x : outside.x, p.y < 0 ? -outside.y : outside.y, p.z < 0 ? -outside.z : outside.z) /
        out;
    return out;
  }
  // Inside the box the largest q belongs to the nearest face. With h = (1, 1, 1) and p = (0.5, 0,
  // 0.9), q is (-0.5, -1, -0.1): the z face wins, with distance -0.1 and normal +z.
  int i = q.x > q.y ? (q.x > q.z ? 0 : 2) : (q.y > q.z ? 1 : 2);
  n = Vector3(0.0f);
  n[i] = p[i] >= 0.0f ? 1.0f : -1.0f;
  return q[i];
}

// The point of segment a-(a+ab) nearest (by signed distance) to the box, for
// a segment oblique to the box. The distance is convex along the segment, so
// a golden-section search finds its minimum. Kept apart from the quick cases.
[[gnu::noinline]] Vector3 ObliqueSegmentPointNearestBox(const Vector3& a, const Vector3& ab, const Vector3& h) {
  Vector3 n;
  constexpr float kGolden = 0.61803398875f;
  float lo = 0.0f, hi = 1.0f;
  float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
  float f1 = BoxDistance(a + ab * x1, h, n), f2 = BoxDistance(a + ab * x2, h, n);
  for (int i = 0; i < 24; ++i) {
    // The part beyond the worse probe cannot hold the minimum and is cut off. The golden ratio
    // leaves the surviving probe where the next round needs one, so a round costs one BoxDistance;
    // 24 rounds narrow the range to about 1e-5 of the segment.
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kGolden * (hi - lo);
      f1 = BoxDistance(a + ab * x1, h, n);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kGolden * (hi - lo);
      f2 = BoxDistance(a + ab * x2, h, n);
    }
  }
  return a + ab * (0.5f * (lo + hi));
}

// The segment point nearest (by signed distance) to the box.
Vector3 SegmentPointNearestBox(const Vector3& a, const Vector3& b, const Vector3& h) {
  Vector3 ab = b - a;
  if (glm::dot(ab, ab) < kEps * kEps) return a;
  // Along a line parallel to a box axis the distance is symmetric about the
  // box's middle plane, so the nearest point is the one closest to that plane.
  // This is the usual case: upright capsules against boxes turned about y.
  // (Named components: glm's operator[] branches.)
  Vector3 absAb = Abs(ab);
  // Relative to the longest component, so the parallel test does not depend on the segment's
  // length.
  float tiny = 1e-5f * std::max(absAb.x, std::max(absAb.y, absAb.z));
  bool alongX = absAb.y < tiny && absAb.z < tiny, alongY = absAb.x < tiny && absAb.z < tiny,
       alongZ = absAb.x < tiny && absAb.y < tiny;
  if (alongX || alongY || alongZ) {
    // Clamps the middle plane, 0, into the segment's range: 0.5 to 2 gives 0.5, and -1 to 2 gives
    // 0.
    auto nearestToMiddle = [](float u, float v) { return std::clamp(0.0f, std::min(u, v), std::max(u, v)); };
    Vector3 p = a;
    if (alongX)
      p.x = nearestToMiddle(a.x, b.x);
    else if (alongY)
      p.y = nearestToMiddle(a.y, b.y);
    else
      p.z = nearestToMiddle(a.z, b.z);
    return p;
  }
  return ObliqueSegmentPointNearestBox(a, ab, h);
}

// Rare among triggers (bodies are capsules and spheres): kept out of Overlap.
[[gnu::noinline]] bool OverlapBoxes(const WorldShape& A, const WorldShape& B) {
  // Separating axis test: two boxes are apart exactly when their projections leave a gap along a
  // face axis of either box or a cross product of one axis from each, so the first gap found
  // settles it. R holds B's axes in A's space.
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(A.axis[i], B.axis[j]);
      // Parallel edges have a cross product near zero, which shrinks both sides of that test to
      // rounding noise; the small addition keeps it from reporting a false gap.
      AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
    }
  Vector3 t = A.ToBoxSpace(B.center);
  const Vector3& a = A.half;
  const Vector3& b = B.half;
  for (int i = 0; i < 3; ++i) {
    float rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
    if (std::fabs(t[i]) > a[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + b[j]) return false;
  }
  // Cross products of the axes: A_i x B_j.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
      float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
      float d = t[i2] * R[i1][j] - t[i1] * R[i2][j];
      if (std::fabs(d) > ra + rb) return false;
    }
  }
  return true;
}

bool RayBox(const Vector3& origin, const Vector3& dir, float maxDistance, const WorldShape& s, float& distance,
            Vector3& normal) {
  Vector3 o = s.ToBoxSpace(origin);
  // Turned but not scaled, so distances along the ray are the same in box space as in the world.
  Vector3 d(glm::dot(dir, s.axis[0]), glm::dot(dir, s.axis[1]), glm::dot(dir, s.axis[2]));
  const Vector3& h = s.half;
  if (std::fabs(o.x) <= h.x && std::fabs(o.y) <= h.y && std::fabs(o.z) <= h.z) return false;
  float tmin = 0.0f, tmax = maxDistance;
  int hitAxis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces misses unless it starts between them; dividing by d[i]
    // would be meaningless here.
    if (std::fabs(d[i]) < 1e-9f) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    // The ray is in the box only after entering every slab, so the latest entry counts and its
    // axis names the face hit. From x = -3 along +x with a half extent of 1, t1 = 2 and t2 = 4:
    // distance 2, normal -x.
    if (t1 > tmin) {
      tmin = t1;
      hitAxis = i;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (hitAxis < 0) return false;
  distance = tmin;
  normal = s.axis[hitAxis] * (d[hitAxis] > 0 ? -1.0f : 1.0f);
  return true;
}

// Entry distance of a ray into a sphere; the origin is known to be outside.
bool RaySphere(const Vector3& origin, const Vector3& dir, const Vector3& c, float r, float& t) {
  Vector3 oc = origin - c;
  float b = glm::dot(oc, dir);
  float h = b * b - (glm::dot(oc, oc) - r * r);
  if (h < 0.0f) return false;
  // The smaller root is the entry. With the origin outside, a negative one means the sphere lies
  // behind the ray.
  t = -b - std::sqrt(h);
  return t >= 0.0f;
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  Vector3 ab = b - a;
  float l2 = glm::dot(ab, ab);
  if (l2 < kEps * kEps) return a;
  return a + ab * Mathf::Clamp01(glm::dot(p - a, ab) / l2);
}

bool RaySwept(const Vector3& origin, const Vector3& dir, float maxDistance, const WorldShape& s, float& distance,
              Vector3& normal) {
  Vector3 inner = ClosestOnSegment(origin, s.a, s.b);
  if (glm::length(origin - inner) <= s.radius) return false;
  float best = maxDistance;
  bool hit = false;
  float t;
  // A capsule is two end spheres joined by a cylinder, so the earliest entry into one of these
  // parts is the entry into the whole; best shrinks as parts are hit.
  if (RaySphere(origin, dir, s.a, s.radius, t) && t <= best) best = t, hit = true;
  if (RaySphere(origin, dir, s.b, s.radius, t) && t <= best) best = t, hit = true;
  Vector3 ba = s.b - s.a, oa = origin - s.a;
  float baba = glm::dot(ba, ba);
  if (baba > kEps) {
    float bard = glm::dot(ba, dir), baoa = glm::dot(ba, oa);
    float qa = baba - bard * bard;
    float qb = baba * glm::dot(dir, oa) - baoa * bard;
    float qc = baba * glm::dot(oa, oa) - baoa * baoa - s.radius * s.radius * baba;
    float h = qb * qb - qa * qc;
    // qa nears zero when the ray runs along the axis. It can then enter only through an end
    // sphere, so the division is skipped.
    if (qa > kEps && h >= 0.0f) {
      t = (-qb - std::sqrt(h)) / qa;
      // Position along the axis multiplied by the axis length, so the segment spans 0 to baba;
      // hits past either end are left to the end spheres.
      float y = baoa + t * bard;
      if (t >= 0.0f && y > 0.0f && y < baba && t <= best) best = t, hit = true;
    }
  }
  if (!hit) return false;
  distance = best;
  Vector3 p = origin + dir * best;
  normal = Vec::Normalized(p - ClosestOnSegment(p, s.a, s.b));
  return true;
}

}  // namespace

WorldShape WorldShape::Box(const Vector3& center, const Quaternion& rotation, const Vector3& half) {
  WorldShape s;
  s.SetBox(center, rotation, half);
  return s;
}

WorldShape WorldShape::Swept(const Vector3& a, const Vector3& b, float radius) {
  WorldShape s;
  s.SetSwept(a, b, radius);
  return s;
}

void WorldShape::SetBox(const Vector3& c, const Quaternion& rotation, const Vector3& h) {
  kind = Kind::Box;
  center = c;
  axis[0] = rotation * Vec::right;
  axis[1] = rotation * Vec::up;
  axis[2] = rotation * Vec::forward;
  half = h;
  Vector3 ext(0.0f);
  // Each axis adds its reach in every world direction. A box with half extents of 1 turned 45
  // degrees about y reaches 0.707 + 0.707 = 1.414 in x and z.
  for (int i = 0; i < 3; ++i) ext += glm::abs(axis[i]) * h[i];
  bounds = {c - ext, c + ext};
}

Vector3 WorldShape::FromBoxSpace(const Vector3& dir) const {
  return axis[0] * dir.x + axis[1] * dir.y + axis[2] * dir.z;
}

void ClosestOnSegments(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1, Vector3& onP,
                       Vector3& onQ) {
  Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  if (a <= kEps && e <= kEps) {
    onP = p0;
    onQ = q0;
    return;
  }
  if (a <= kEps) {
    t = Mathf::Clamp01(f / e);
  } else {
    float c = glm::dot(d1, r);
    if (e <= kEps) {
      s = Mathf::Clamp01(-c / a);
    } else {
      float b = glm::dot(d1, d2);
      float denom = a * e - b * b;
      // Solved for endless lines, then clamped to p's segment. Parallel lines have no single
      // answer and a denom near zero, so s = 0 serves as the starting point for t.
      s = denom > kEps ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      // Once t is pinned to an end of q, s has to be solved again for that fixed point, or onP
      // would not be the nearest to it.
      if (t < 0.0f) {
        t = 0.0f;
        s = Mathf::Clamp01(-c / a);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Mathf::Clamp01((b - c) / a);
      }
    }
  }
  onP = p0 + d1 * s;
  onQ = q0 + d2 * t;
}

bool SweptContact(const Vector3& a, const Vector3& b, float r, const WorldShape& s, float tolerance, Vector3& normal,
                  float& depth) {
  if (s.kind == WorldShape::Kind::Swept) {
    Vector3 p, q;
    ClosestOnSegments(a, b, s.a, s.b, p, q);
    Vector3 d = p - q;
    float dist = glm::length(d);
    float reach = r + s.radius;
    if (dist > reach + tolerance) return false;
    if (dist > kEps) {
      normal = d / dist;
    } else {
      // Axes cross: push sideways, away from the other's centre where possible.
      Vector3 side = (a + b) * 0.5f - s.center;
      side.y = 0.0f;
      normal = glm::length(side) > kEps ? Vec::Normalized(side) : Vec::up;
    }
    // Summed radii of 1 and axes 0.8 apart give a depth of 0.2; at 1.05 apart, within a tolerance
    // of 0.1, the depth is -0.05.
    depth = reach - dist;
    return true;
  }
  Vector3 la = s.ToBoxSpace(a), lb = s.ToBoxSpace(b);
  Vector3 p = SegmentPointNearestBox(la, lb, s.half);
  Vector3 n;
  float sd = BoxDistance(p, s.half, n);
  if (sd > r + tolerance) return false;
  normal = s.FromBoxSpace(n);
  // sd is negative when the axis point is inside the box, so the depth also covers the way out: r
  // = 0.5 and sd = -0.2 give 0.7.
  depth = r - sd;
  return true;
}

// Touching is all a trigger needs: squared distances, no normal.
namespace {
bool OverlapSwept(const WorldShape& p, const WorldShape& q) {
  Vector3 onP, onQ;
  ClosestOnSegments(p.a, p.b, q.a, q.b, onP, onQ);
  Vector3 d = onP - onQ;
  float reach = p.radius + q.radius;
  return glm::dot(d, d) <= reach * reach;
}

bool OverlapSweptBox(const WorldShape& s, const WorldShape& box) {
  Vector3 near = SegmentPointNearestBox(box.ToBoxSpace(s.a), box.ToBoxSpace(s.b), box.half);
  // Zero when the point is inside the box, so that case counts as an overlap whatever the radius.
  Vector3 outside = PositivePart(Abs(near) - box.half);
  return glm::dot(outside, outside) <= s.radius * s.radius;
}
}  // namespace

bool OverlapWithinBounds(const WorldShape& p, const WorldShape& q) {
  bool pBox = p.kind == WorldShape::Kind::Box, qBox = q.kind == WorldShape::Kind::Box;
  // OverlapSweptBox takes the swept shape first, hence the swapped arguments; overlap is
  // symmetric, so the answer is unaffected.
  if (pBox) return qBox ? OverlapBoxes(p, q) : OverlapSweptBox(q, p);
  return qBox ? OverlapSweptBox(p, q) : OverlapSwept(p, q);
}

bool RayShape(const Vector3& origin, const Vector3& dir, float maxDistance, const WorldShape& s, float& distance,
              Vector3& normal) {
  if (s.kind == WorldShape::Kind::Box) return RayBox(origin, dir, maxDistance, s, distance, normal);
  return RaySwept(origin, dir, maxDistance, s, distance, normal);
}

}  // namespace pm
