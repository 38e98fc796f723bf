#include "platform/nav/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace pm {
namespace {

int FloorToInt(float v) {
  int i = static_cast<int>(v);
  return i - (v < static_cast<float>(i));
}

// Far more than any map needs; guards against a bad cell size.
constexpr int64_t kMaxCells = 4'000'000;

// An obstacle seen from above: an oriented rectangle or a stadium (the shadow
// of a sphere or capsule).
struct Footprint {
  bool rectangle = true;
  Vector2 center{0.0f}, u{1, 0}, w{0, 1}, half{0.0f};
  Vector2 a{0.0f}, b{0.0f};
  float r = 0.0f;
  Vector2 lo{0.0f}, hi{0.0f};  // x-z bounds

  float Distance(const Vector2& p) const {
    if (rectangle) {
      Vector2 d = p - center;
      Vector2 q = glm::abs(Vector2(glm::dot(d, u), glm::dot(d, w))) - half;
      return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
    }
    Vector2 ab = b - a;
    float l2 = glm::dot(ab, ab);
    float t = l2 > 1e-12f ? Mathf::Clamp01(glm::dot(p - a, ab) / l2) : 0.0f;
    return glm::length(p - (a + ab * t)) - r;
  }
};

Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }

Footprint FootprintOf(const WorldShape& s) {
  Footprint f;
  f.lo = Flat(s.bounds.min);
  f.hi = Flat(s.bounds.max);
  if (s.kind == WorldShape::Kind::Swept) {
    f.rectangle = false;
    f.a = Flat(s.a);
    f.b = Flat(s.b);
    f.r = s.radius;
  } else if (std::fabs(s.axis[1].y) > 0.999f) {
    // Turned about the vertical only: its shadow is the turned rectangle.
    f.center = Flat(s.center);
    f.u = Vec::Normalized(Flat(s.axis[0]));
    f.w = Vec::Normalized(Flat(s.axis[2]));
    f.half = {s.half.x, s.half.z};
  } else {
    // Tilted: its bounds stand in for the shadow.
    f.center = (f.lo + f.hi) * 0.5f;
    f.half = (f.hi - f.lo) * 0.5f;
  }
  return f;
}

// Things that move are no obstacles: controllers, rigid bodies, agents and
// whatever hangs below them.
bool IsObstacle(Collider* c) {
  Node* n = c->node();
  return !n->GetComponentInParent<CharacterController>() && !n->GetComponentInParent<Rigidbody>() &&
         !n->GetComponentInParent<NavAgent>();
}

}  // namespace

NavGrid NavGrid::Bake(const Aabb& bounds, float cellSize, float agentRadius) {
  Settings s;
  s.cellSize = cellSize;
  s.agentRadius = agentRadius;
  return Bake(bounds, s);
}

NavGrid NavGrid::Bake(const Aabb& bounds, const Settings& settings) {
  std::vector<WorldShape> shapes;
  PhysicsWorld::Get().ForEachSolid([&](Collider* c) {
    if (IsObstacle(c)) shapes.push_back(c->worldShape());
  });
  return Bake(bounds, settings, shapes);
}

NavGrid NavGrid::Bake(const Aabb& bounds, float cellSize, float agentRadius, std::span<const NavBox> boxes) {
  std::vector<WorldShape> shapes;
  shapes.reserve(boxes.size());
  for (const NavBox& b : boxes)
    shapes.push_back(WorldShape::Box(b.center, Quat::Euler(0, b.yaw, 0), glm::abs(b.size) * 0.5f));
  Settings s;
  s.cellSize = cellSize;
  s.agentRadius = agentRadius;
  return Bake(bounds, s, shapes);
}

NavGrid NavGrid::Bake(const Aabb& bounds, const Settings& settings, std::span<const WorldShape> obstacles) {
  NavGrid g;
  if (!(settings.cellSize > 0.0f) || !(settings.agentRadius >= 0.0f)) {
    Log::Error("NavGrid: cell size must be above 0 and agent radius not negative (got ", settings.cellSize, ", ",
               settings.agentRadius, ")");
    return g;
  }
  Vector3 extent = bounds.max - bounds.min;
  if (!(extent.x > 0.0f) || !(extent.z > 0.0f)) {
    Log::Error("NavGrid: bounds have no area");
    return g;
  }
  int64_t w = static_cast<int64_t>(std::ceil(extent.x / settings.cellSize));
  int64_t d = static_cast<int64_t>(std::ceil(extent.z / settings.cellSize));
  if (w * d > kMaxCells || w > 32000 || d > 32000) {
    Log::Error("NavGrid: ", w, " x ", d, " cells is too many; use a larger cell size");
    return g;
  }
  g.Allocate(bounds, settings);
  for (const WorldShape& s : obstacles) g.Block(s, settings.agentRadius);
  g.Derive();
  return g;
}

NavGrid NavGrid::WithObstacles(std::span<const WorldShape> more, float clearance) const {
  NavGrid g = *this;
  if (g.empty()) return g;
  for (const WorldShape& s : more) g.Block(s, clearance);
  std::fill(g.region_.begin(), g.region_.end(), -1);
  g.Derive();
  return g;
}

void NavGrid::Derive() {
  const Bordered open(*this);
  LabelRegions(open);
  ComputeJumps(open);
  ComputeDiagonalJumps(open);
  BuildRuns();
}

void NavGrid::Allocate(const Aabb& bounds, const Settings& settings) {
  settings_ = settings;
  origin_ = bounds.min;
  width_ = static_cast<int>(std::ceil((bounds.max.x - bounds.min.x) / settings.cellSize));
  depth_ = static_cast<int>(std::ceil((bounds.max.z - bounds.min.z) / settings.cellSize));
  walkable_.assign(static_cast<size_t>(width_) * depth_, 1);
  region_.assign(walkable_.size(), -1);
}

void NavGrid::Block(const WorldShape& shape, float reach) {
  float floor = origin_.y;
  if (shape.bounds.max.y <= floor + settings_.maxClimb || shape.bounds.min.y >= floor + settings_.agentHeight) return;
  Footprint f = FootprintOf(shape);
  int x0 = std::max(0, static_cast<int>(std::floor(GridX(f.lo.x - reach))));
  int z0 = std::max(0, static_cast<int>(std::floor(GridZ(f.lo.y - reach))));
  int x1 = std::min(width_ - 1, static_cast<int>(std::floor(GridX(f.hi.x + reach))));
  int z1 = std::min(depth_ - 1, static_cast<int>(std::floor(GridZ(f.hi.y + reach))));
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      int i = Index(x, z);
      if (walkable_[i] && f.Distance(Flat(CellCenter(i))) < reach) walkable_[i] = 0;
    }
}

NavGrid::Bordered::Bordered(const NavGrid& g)
    : stride(static_cast<size_t>(g.width_) + 2), open(stride * (static_cast<size_t>(g.depth_) + 2), 0) {
  for (int z = 0; z < g.depth_; ++z)
    std::copy_n(g.walkable_.begin() + g.Index(0, z), g.width_,
                open.begin() + static_cast<ptrdiff_t>((z + 1) * stride + 1));
}

void NavGrid::LabelRegions(const Bordered& open) {
  std::vector<int> queue;
  queue.reserve(walkable_.size());
  int next = 0;
  for (int start = 0; start < cellCount(); ++start) {
    if (!walkable_[start] || region_[start] >= 0) continue;
    queue.clear();
    queue.push_back(start);
    region_[start] = next;
    for (size_t q = 0; q < queue.size(); ++q) {
      int x = X(queue[q]), z = Z(queue[q]);
      for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dz == 0) || !open(x + dx, z + dz)) continue;
          if (dx != 0 && dz != 0 && (!open(x + dx, z) || !open(x, z + dz))) continue;
          int n = Index(x + dx, z + dz);
          if (region_[n] >= 0) continue;
          region_[n] = next;
          queue.push_back(n);
        }
    }
    ++next;
  }
}

// Moving one step along (dx, dz) onto `next`: a jump point when a side cell of
// `next` is open while the cell beside the step's start is not, since the only
// shortest way into that side cell then turns at `next`.
void NavGrid::ComputeJumps(const Bordered& open) {
  constexpr int kDx[4] = {1, -1, 0, 0};
  constexpr int kDz[4] = {0, 0, 1, -1};
  for (int dir = 0; dir < 4; ++dir) {
    auto& table = jumps_[dir];
    table.assign(walkable_.size(), 0);
    int dx = kDx[dir], dz = kDz[dir];
    int sx = dz, sz = dx;  // the side axis
    // Visit cells against the direction, so each reads the cell ahead of it.
    int n = dx != 0 ? width_ : depth_;
    int lines = dx != 0 ? depth_ : width_;
    for (int line = 0; line < lines; ++line)
      for (int k = n - 1; k >= 0; --k) {
        int along = (dx + dz) > 0 ? k : n - 1 - k;
        int x = dx != 0 ? along : line, z = dx != 0 ? line : along;
        int nx = x + dx, nz = z + dz;
        if (!open(nx, nz)) {
          table[Index(x, z)] = 0;
          continue;
        }
        bool turn =
            (open(nx + sx, nz + sz) && !open(x + sx, z + sz)) || (open(nx - sx, nz - sz) && !open(x - sx, z - sz));
        int16_t ahead = table[Index(nx, nz)];
        table[Index(x, z)] = turn ? 1 : static_cast<int16_t>(ahead > 0 ? ahead + 1 : ahead - 1);
      }
  }
}

void NavGrid::ComputeDiagonalJumps(const Bordered& open) {
  for (int dx : {1, -1})
    for (int dz : {1, -1}) {
      auto& table = diagonalJumps_[DiagonalIndex(dx, dz)];
      table.assign(walkable_.size(), 0);
      int alongX = dx > 0 ? 0 : 1, alongZ = dz > 0 ? 2 : 3;
      // Against the direction, so each cell reads the one diagonally ahead.
      for (int kz = 0; kz < depth_; ++kz)
        for (int kx = 0; kx < width_; ++kx) {
          int x = dx > 0 ? width_ - 1 - kx : kx, z = dz > 0 ? depth_ - 1 - kz : kz;
          if (!open(x, z) || !open(x + dx, z) || !open(x, z + dz) || !open(x + dx, z + dz)) continue;
          int next = Index(x + dx, z + dz);
          bool turn = jumps_[alongX][next] > 0 || jumps_[alongZ][next] > 0;
          int16_t ahead = table[next];
          table[Index(x, z)] = turn ? 1 : static_cast<int16_t>(ahead > 0 ? ahead + 1 : ahead - 1);
        }
    }
}

size_t NavGrid::walkableCount() const { return static_cast<size_t>(std::count(walkable_.begin(), walkable_.end(), 1)); }

int NavGrid::CellAt(const Vector3& p) const {
  int x = std::clamp(FloorToInt(std::clamp(GridX(p.x), -1.0f, static_cast<float>(width_))), 0, width_ - 1);
  int z = std::clamp(FloorToInt(std::clamp(GridZ(p.z), -1.0f, static_cast<float>(depth_))), 0, depth_ - 1);
  return Index(x, z);
}

bool NavGrid::OnWalkable(const Vector3& p) const {
  float x = GridX(p.x), z = GridZ(p.z);
  return !empty() && x >= 0 && z >= 0 && x < width_ && z < depth_ && walkable_[CellAt(p)];
}

int NavGrid::NearestWalkable(const Vector3& p, int region) const {
  if (empty()) return -1;
  auto fits = [&](int i) { return walkable_[i] && (region < 0 || region_[i] == region); };
  int c = CellAt(p);
  if (OnWalkable(p) && fits(c)) return c;
  Vector2 from = Flat(p);
  float offset = glm::length(from - Flat(CellCenter(c)));
  int cx = X(c), cz = Z(c);
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  auto consider = [&](int x, int z) {
    if (!Inside(x, z)) return;
    int i = Index(x, z);
    if (!fits(i)) return;
    float d = glm::length(from - Flat(CellCenter(i)));
    if (d < bestDistance || (d == bestDistance && i < best)) best = i, bestDistance = d;
  };
  consider(cx, cz);
  int maxRing = std::max(width_, depth_);
  for (int r = 1; r <= maxRing; ++r) {
    // No cell of this ring can be nearer than r cells minus the start offset.
    if (best >= 0 && r * settings_.cellSize - offset > bestDistance) break;
    for (int k = -r; k <= r; ++k) {
      consider(cx + k, cz - r);
      consider(cx + k, cz + r);
      if (k != -r && k != r) {
        consider(cx - r, cz + k);
        consider(cx + r, cz + k);
      }
    }
  }
  return best;
}

// Runs are counted from the far end of each row (and column) back.
void NavGrid::BuildRuns() {
  rowRuns_.assign(walkable_.size(), 0);
  colRuns_.assign(walkable_.size(), 0);
  for (int z = 0; z < depth_; ++z)
    for (int x = width_ - 1; x >= 0; --x)
      if (walkable_[Index(x, z)])
        rowRuns_[Index(x, z)] = static_cast<uint16_t>(x + 1 < width_ ? rowRuns_[Index(x + 1, z)] + 1 : 1);
  for (int x = 0; x < width_; ++x)
    for (int z = depth_ - 1; z >= 0; --z)
      if (walkable_[Index(x, z)]) {
        size_t at = static_cast<size_t>(x) * depth_ + z;
        colRuns_[at] = static_cast<uint16_t>(z + 1 < depth_ ? colRuns_[at + 1] + 1 : 1);
      }
}

// Walks the lines of cells across the segment's shorter extent; in each, the
// cells the segment covers form one span, open when the run of walkable cells
// from its first cell reaches past its last. Spans are widened by a hair, so a
// segment through a cell corner needs both cells beside that corner open. The
// end cells are part of the first and last spans.
bool NavGrid::LineOfSight(const Vector3& a, const Vector3& b) const {
  if (empty()) return false;
  Vector2 ga = ToGrid(a), gb = ToGrid(b);
  return OverGrid(ga) && OverGrid(gb) && LineOfSightInGrid(ga, gb);
}

bool NavGrid::LineOfSightInGrid(const Vector2& a, const Vector2& b) const {
  float u0 = a.x, v0 = a.y, u1 = b.x, v1 = b.y;
  bool byRows = std::fabs(u1 - u0) >= std::fabs(v1 - v0);
  if (!byRows) {
    std::swap(u0, v0);
    std::swap(u1, v1);
  }
  // Now the segment runs mostly along u; lines of cells are indexed by v.
  if (v1 < v0) {
    std::swap(u0, u1);
    std::swap(v0, v1);
  }
  const uint16_t* runs = byRows ? rowRuns_.data() : colRuns_.data();
  int lines = byRows ? depth_ : width_;
  int cellsPerLine = byRows ? width_ : depth_;
  constexpr float kHair = 1e-4f;
  float slope = v1 - v0 > 1e-9f ? (u1 - u0) / (v1 - v0) : 0.0f;
  int first = FloorToInt(v0), last = FloorToInt(v1);
  if (first < 0 || last >= lines) return false;
  float ua = u0;
  for (int v = first; v <= last; ++v) {
    // The part of the segment inside line v; it starts where the last one ended.
    float ub = v == last ? u1 : u0 + (static_cast<float>(v + 1) - v0) * slope;
    int c0 = FloorToInt(std::min(ua, ub) - kHair);
    int c1 = FloorToInt(std::max(ua, ub) + kHair);
    if (c0 < 0 || c1 >= cellsPerLine) return false;
    if (runs[static_cast<size_t>(v) * cellsPerLine + c0] <= c1 - c0) return false;
    ua = ub;
  }
  return true;
}

}  // namespace pm
