/*
 * Generates the built-in low-poly shapes as flat-shaded triangle lists and converts them to
 * indexed meshes. BuildPrimitive picks a builder, most of which send their faces through AddTri
 * for normals and winding, and then measures the bounds. PrimitiveMesh keeps each result after its
 * first use, while ShareCorners merges equal positions and drops the normals. Names and kinds are
 * matched by position in one table.
 */
#include "platform/render/Primitives.h"

#include <cmath>
#include <map>

namespace pm {
namespace {

// Indexed by MeshKind, so the order must follow the enum; MeshKindNames repeats the same list by
// hand.
constexpr const char* kNames[] = {"box", "roundedBox", "cylinder", "sphere", "cone", "capsule", "plane"};
constexpr int kRoundSegments = 20;
constexpr float kRoundedBoxRadius = 0.12f;

// Adds a triangle facing away from the origin (every primitive is convex
// around its centre), with the face normal on all three corners.
void AddTri(MeshData& m, Vector3 a, Vector3 b, Vector3 c) {
  Vector3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  if (len < 1e-9f) return;  // collapsed at a pole
  n /= len;
  // The corner sum points from the origin towards the face's centre. A normal against it means the
  // winding faces inwards, and swapping two corners reverses both, so callers need not care about
  // winding.
  if (glm::dot(n, a + b + c) < 0) {
    std::swap(b, c);
    n = -n;
  }
  m.vertices.push_back({a, n});
  m.vertices.push_back({b, n});
  m.vertices.push_back({c, n});
}

// The corners must run round the perimeter, since the quad is split along the a-c diagonal.
void AddQuad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  AddTri(m, a, b, c);
  AddTri(m, a, c, d);
}

// Index 0 lies on +Z. Index `segments` comes back to it only to within float rounding, which the
// rounded keys in ShareCorners absorb.
Vector3 Ring(float radius, float y, int i, int segments) {
  float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
  return {radius * std::sin(a), y, radius * std::cos(a)};
}

// Joins rings (radius, height) from bottom to top into a surface of revolution.
void Revolve(MeshData& m, const std::vector<Vector2>& profile, int segments) {
  // A ring of radius 0 is a single point, so one triangle of each quad there has no area and
  // AddTri drops it. The cylinder thus gets 20 + 40 + 20 = 80 triangles from its three bands.
  for (size_t r = 0; r + 1 < profile.size(); ++r)
    for (int i = 0; i < segments; ++i) {
      Vector3 a = Ring(profile[r].x, profile[r].y, i, segments);
      Vector3 b = Ring(profile[r].x, profile[r].y, i + 1, segments);
      Vector3 c = Ring(profile[r + 1].x, profile[r + 1].y, i + 1, segments);
      Vector3 d = Ring(profile[r + 1].x, profile[r + 1].y, i, segments);
      AddQuad(m, a, b, c, d);
    }
}

void BuildBox(MeshData& m) {
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-h, h}) {
      Vector3 p[4];
      for (int k = 0; k < 4; ++k) {
        // k = 0..3 gives (-,-), (+,-), (+,+), (-,+), the perimeter order AddQuad expects.
        float u = (k == 1 || k == 2) ? h : -h;
        float v = (k >= 2) ? h : -h;
        Vector3 q;
        q[axis] = s;
        q[(axis + 1) % 3] = u;
        q[(axis + 2) % 3] = v;
        p[k] = q;
      }
      AddQuad(m, p[0], p[1], p[2], p[3]);
    }
}

// A box with bevelled edges: each face is a grid whose outer rows bend
// round an inner box (one facet per edge, three at a corner).
void BuildRoundedBox(MeshData& m) {
  const float r = kRoundedBoxRadius;
  const float e = 0.5f - r;
  const float grid[] = {-0.5f, -e, e, 0.5f};
  constexpr int n = 4;
  auto bend = [&](Vector3 p) {
    // The point is clamped to the inner box of half size 0.38 and pushed out by 0.12 along what
    // remains. A grid point at (0.5, 0.38, 0.38) stays put, while the corner (0.5, 0.5, 0.5) moves
    // in to about 0.449 on each axis. One coordinate is always ±0.5, outside the inner box, so
    // normalize never gets a zero vector.
    Vector3 q = glm::clamp(p, Vector3(-e), Vector3(e));
    return q + r * glm::normalize(p - q);
  };
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-0.5f, 0.5f})
      for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
          auto at = [&](int a, int b) {
            Vector3 q;
            q[axis] = s;
            q[(axis + 1) % 3] = grid[a];
            q[(axis + 2) % 3] = grid[b];
            return bend(q);
          };
          AddQuad(m, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
}

void BuildCylinder(MeshData& m) { Revolve(m, {{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, kRoundSegments); }

void BuildCone(MeshData& m) { Revolve(m, {{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, kRoundSegments); }

void BuildCapsule(MeshData& m) {
  // Caps are half-ellipses of height 0.25 so that at twice-the-diameter height they are round.
  std::vector<Vector2> profile;
  constexpr int steps = 3;
  // Counting down starts the profile at the bottom pole, since Revolve wants it from bottom to
  // top. This half ends at (0.5, -0.25) and the next begins at (0.5, 0.25), so the band between
  // them forms the straight side.
  for (int k = steps; k >= 0; --k) {
    float a = 0.5f * Mathf::PI * static_cast<float>(k) / steps;
    profile.push_back({0.5f * std::cos(a), -0.25f - 0.25f * std::sin(a)});
  }
  for (int k = 0; k <= steps; ++k) {
    float a = 0.5f * Mathf::PI * static_cast<float>(k) / steps;
    profile.push_back({0.5f * std::cos(a), 0.25f + 0.25f * std::sin(a)});
  }
  Revolve(m, profile, 16);
}

// Icosphere, twice subdivided: even facets for the low-poly look.
void BuildSphere(MeshData& m) {
  // The golden ratio, which places the twelve corners of a regular icosahedron.
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<Vector3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                       {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                       {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                       {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (auto& p : v) p = glm::normalize(p);
  for (int level = 0; level < 2; ++level) {
    // Two triangles share each edge, so its midpoint is stored under the sorted pair of ends and
    // made once. Each level splits a triangle in four: 20 faces become 80, then 320, while the
    // corners grow from 12 to 42 to 162.
    std::map<std::pair<int, int>, int> mids;
    auto mid = [&](int a, int b) {
      auto key = std::minmax(a, b);
      auto it = mids.find(key);
      if (it != mids.end()) return it->second;
      v.push_back(glm::normalize(v[a] + v[b]));
      int idx = static_cast<int>(v.size()) - 1;
      mids.emplace(key, idx);
      return idx;
    };
    std::vector<std::array<int, 3>> next;
    for (auto& tri : f) {
      int a = mid(tri[0], tri[1]), b = mid(tri[1], tri[2]), c = mid(tri[2], tri[0]);
      next.push_back({tri[0], a, c});
      next.push_back({tri[1], b, a});
      next.push_back({tri[2], c, b});
      next.push_back({a, b, c});
    }
    f = std::move(next);
  }
  // The work was done on a unit sphere; halving it fits the unit box.
  for (auto& tri : f) AddTri(m, v[tri[0]] * 0.5f, v[tri[1]] * 0.5f, v[tri[2]] * 0.5f);
}

// Written without AddTri, whose outward test cannot decide here: the plane passes through the
// origin, so the dot product is 0. The order a, b, c already winds counter-clockwise seen from +Y.
void BuildPlane(MeshData& m) {
  const Vector3 up(0, 1, 0);
  Vector3 a(-0.5f, 0, -0.5f), b(-0.5f, 0, 0.5f), c(0.5f, 0, 0.5f), d(0.5f, 0, -0.5f);
  for (Vector3 p : {a, b, c, a, c, d}) m.vertices.push_back({p, up});
}

void ComputeBounds(MeshData& m) {
  // An empty mesh keeps its zero bounds and radius.
  if (m.vertices.empty()) return;
  m.boundsMin = m.boundsMax = m.vertices[0].position;
  for (auto& v : m.vertices) {
    m.boundsMin = glm::min(m.boundsMin, v.position);
    m.boundsMax = glm::max(m.boundsMax, v.position);
    m.boundingRadius = std::max(m.boundingRadius, glm::length(v.position));
  }
}

}  // namespace

const char* MeshKindName(MeshKind k) {
  size_t i = static_cast<size_t>(k);
  // Count and anything beyond it give "?" instead of reading past the table.
  return i < kMeshKindCount ? kNames[i] : "?";
}

std::optional<MeshKind> MeshKindByName(std::string_view name) {
  for (size_t i = 0; i < kMeshKindCount; ++i)
    if (name == kNames[i]) return static_cast<MeshKind>(i);
  return std::nullopt;
}

const char* MeshKindNames() { return "box, roundedBox, cylinder, sphere, cone, capsule, plane"; }

MeshData BuildPrimitive(MeshKind kind) {
  MeshData m;
  switch (kind) {
    case MeshKind::Box: BuildBox(m); break;
    case MeshKind::RoundedBox: BuildRoundedBox(m); break;
    case MeshKind::Cylinder: BuildCylinder(m); break;
    case MeshKind::Sphere: BuildSphere(m); break;
    case MeshKind::Cone: BuildCone(m); break;
    case MeshKind::Capsule: BuildCapsule(m); break;
    case MeshKind::Plane: BuildPlane(m); break;
    case MeshKind::Count: break;
  }
  ComputeBounds(m);
  return m;
}

// Indices are 16-bit, so a mesh may have at most 65536 distinct corners. Triangle order and
// winding are kept.
IndexedMesh ShareCorners(const MeshData& mesh) {
  IndexedMesh out;
  std::map<std::array<int64_t, 3>, uint16_t> seen;
  for (const MeshVertex& v : mesh.vertices) {
    // Corners meet when they agree to well below any visible size.
    std::array<int64_t, 3> key;
    for (int i = 0; i < 3; ++i) key[i] = std::llround(v.position[i] * 1e5);
    // The candidate index is used only if the key is new; otherwise emplace returns the earlier
    // corner's entry. A box goes from 36 vertices to 8 positions with 36 indices.
    auto [it, added] = seen.emplace(key, static_cast<uint16_t>(out.positions.size()));
    if (added) out.positions.push_back(v.position);
    out.indices.push_back(it->second);
  }
  return out;
}

// `kind` must be a real shape, not Count, as it indexes the arrays unchecked. The returned
// reference stays good because the array never grows and a built entry is not rebuilt.
const MeshData& PrimitiveMesh(MeshKind kind) {
  static std::array<MeshData, kMeshKindCount> cache;
  static std::array<bool, kMeshKindCount> built{};
  size_t i = static_cast<size_t>(kind);
  if (!built[i]) {
    cache[i] = BuildPrimitive(kind);
    built[i] = true;
  }
  return cache[i];
}

}  // namespace pm
