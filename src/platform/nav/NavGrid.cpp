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

std::vector<WorldShape> SolidObstacles() {
  std::vector<WorldShape> shapes;
  PhysicsWorld::Get().ForEachSolid([&](Collider* c) {
    if (IsObstacle(c)) shapes.push_back(c->worldShape());
  });
  return shapes;
}

// By what its footprint is made of (a box keeps stale fields of a swept shape).
bool SameShape(const WorldShape& s, const WorldShape& t) {
  if (s.kind != t.kind || s.bounds.min != t.bounds.min || s.bounds.max != t.bounds.max) return false;
  if (s.kind == WorldShape::Kind::Swept) return s.a == t.a && s.b == t.b && s.radius == t.radius;
  return s.center == t.center && s.half == t.half && s.axis[0] == t.axis[0] && s.axis[1] == t.axis[1] &&
         s.axis[2] == t.axis[2];
}

// The steps back along a diagonal line from (s, ...) whose cell ahead, at
// s - (step - 1) * d, lies in lo..hi, within 0..len-1 (lo > hi when none).
std::pair<int, int> StepsAheadIn(int s, int d, int lo, int hi, int len) {
  int a = (s - lo) * d, b = (s - hi) * d;
  return {std::max(0, std::min(a, b) + 1), std::min(len - 1, std::max(a, b) + 1)};
}

}  // namespace

NavGrid::CellRect NavGrid::CellRect::Union(const CellRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(z0, o.z0), std::max(x1, o.x1), std::max(z1, o.z1)};
}

NavGrid NavGrid::Bake(const Aabb& bounds, float cellSize, float agentRadius) {
  Settings s;
  s.cellSize = cellSize;
  s.agentRadius = agentRadius;
  return Bake(bounds, s);
}

NavGrid NavGrid::Bake(const Aabb& bounds, const Settings& settings) { return Bake(bounds, settings, SolidObstacles()); }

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
  for (const WorldShape& s : obstacles) {
    CellRect r = g.Reach(s);
    if (r.empty()) continue;
    g.Block(s, r);
    g.obstacles_.push_back(s);
  }
  g.Derive({0, 0, g.width_ - 1, g.depth_ - 1});
  return g;
}

void NavGrid::Rebake() {
  if (!empty()) Rebake(SolidObstacles());
}

void NavGrid::Rebake(std::span<const WorldShape> obstacles) {
  if (empty()) return;
  // Each obstacle that blocks something pairs with an equal one of the last
  // bake; the cells in reach of the rest, old and new, are the changed ones.
  std::vector<WorldShape> now;
  std::vector<uint8_t> kept(obstacles_.size(), 0);
  CellRect changed;
  for (const WorldShape& s : obstacles) {
    CellRect r = Reach(s);
    if (r.empty()) continue;
    now.push_back(s);
    size_t i = 0;
    while (i < obstacles_.size() && (kept[i] || !SameShape(obstacles_[i], s))) ++i;
    if (i < obstacles_.size())
      kept[i] = 1;
    else
      changed = changed.Union(r);
  }
  for (size_t i = 0; i < obstacles_.size(); ++i)
    if (!kept[i]) changed = changed.Union(Reach(obstacles_[i]));
  obstacles_ = std::move(now);
  rebaked_ = changed;
  if (changed.empty()) return;
  for (int z = changed.z0; z <= changed.z1; ++z)
    std::fill_n(walkable_.begin() + Index(changed.x0, z), changed.x1 - changed.x0 + 1, 1);
  for (const WorldShape& s : obstacles_) {
    CellRect r = Reach(s).Intersect(changed);
    if (!r.empty()) Block(s, r);
  }
  Derive(changed);
}

void NavGrid::Allocate(const Aabb& bounds, const Settings& settings) {
  settings_ = settings;
  bounds_ = bounds;
  origin_ = bounds.min;
  width_ = static_cast<int>(std::ceil((bounds.max.x - bounds.min.x) / settings.cellSize));
  depth_ = static_cast<int>(std::ceil((bounds.max.z - bounds.min.z) / settings.cellSize));
  const size_t cells = static_cast<size_t>(width_) * depth_;
  walkable_.assign(cells, 1);
  region_.assign(cells, -1);
  for (auto& t : jumps_) t.assign(cells, 0);
  for (auto& t : diagonalJumps_) t.assign(cells, 0);
  rowRuns_.assign(cells, 0);
  colRuns_.assign(cells, 0);
}

NavGrid NavGrid::WithObstacles(std::span<const WorldShape> more, float clearance) const {
  NavGrid g = *this;
  // Shapes whose reaches touch are worked out together; groups far apart one
  // after the other, since the rows and columns between two distant groups
  // would otherwise all be derived again (a bin and a field across the floor).
  struct Group {
    CellRect rect;
    std::vector<size_t> shapes;
  };
  std::vector<Group> groups;
  std::vector<CellRect> reach(more.size());
  auto near = [](const CellRect& a, const CellRect& b) {
    return a.x0 <= b.x1 + 1 && b.x0 <= a.x1 + 1 && a.z0 <= b.z1 + 1 && b.z0 <= a.z1 + 1;
  };
  for (size_t i = 0; i < more.size(); ++i) {
    reach[i] = g.Reach(more[i], clearance);
    if (reach[i].empty()) continue;
    Group joined{reach[i], {i}};
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t k = 0; k < groups.size(); ++k)
        if (near(groups[k].rect, joined.rect)) {
          joined.rect = joined.rect.Union(groups[k].rect);
          joined.shapes.insert(joined.shapes.end(), groups[k].shapes.begin(), groups[k].shapes.end());
          groups.erase(groups.begin() + static_cast<ptrdiff_t>(k));
          merged = true;
          break;
        }
    }
    groups.push_back(std::move(joined));
  }
  for (const Group& group : groups) {
    for (size_t i : group.shapes) g.Block(more[i], reach[i], clearance);
    g.Derive(group.rect);
  }
  return g;
}

bool NavGrid::FollowRebake(const NavGrid& base, std::span<const KeptOut> more) {
  if (width_ != base.width_ || depth_ != base.depth_ || origin_ != base.origin_) return false;
  const CellRect& changed = base.rebaked_;
  obstacles_ = base.obstacles_;
  if (changed.empty()) return true;
  for (int z = changed.z0; z <= changed.z1; ++z)
    std::copy_n(base.walkable_.begin() + base.Index(changed.x0, z), changed.x1 - changed.x0 + 1,
                walkable_.begin() + Index(changed.x0, z));
  for (const KeptOut& k : more)
    for (const WorldShape& s : k.shapes) {
      CellRect r = Reach(s, k.clearance).Intersect(changed);
      if (!r.empty()) Block(s, r, k.clearance);
    }
  Derive(changed);
  return true;
}

NavGrid::CellRect NavGrid::Reach(const WorldShape& shape, float reach) const {
  float floor = origin_.y;
  if (shape.bounds.max.y <= floor + settings_.maxClimb || shape.bounds.min.y >= floor + settings_.agentHeight)
    return {};
  Vector2 lo = Flat(shape.bounds.min), hi = Flat(shape.bounds.max);
  return {std::max(0, static_cast<int>(std::floor(GridX(lo.x - reach)))),
          std::max(0, static_cast<int>(std::floor(GridZ(lo.y - reach)))),
          std::min(width_ - 1, static_cast<int>(std::floor(GridX(hi.x + reach)))),
          std::min(depth_ - 1, static_cast<int>(std::floor(GridZ(hi.y + reach))))};
}

void NavGrid::Block(const WorldShape& shape, const CellRect& within, float reach) {
  Footprint f = FootprintOf(shape);
  for (int z = within.z0; z <= within.z1; ++z)
    for (int x = within.x0; x <= within.x1; ++x) {
      int i = Index(x, z);
      if (walkable_[i] && f.Distance(Flat(CellCenter(i))) < reach) walkable_[i] = 0;
    }
}

void NavGrid::Derive(const CellRect& changed) {
  const Bordered open(*this);
  BuildRuns(changed);
  LabelRegions();
  ComputeJumps(open, changed);
  ComputeDiagonalJumps(open, changed);
}

bool NavGrid::SameCells(const NavGrid& o) const {
  bool same = width_ == o.width_ && depth_ == o.depth_ && origin_ == o.origin_ && walkable_ == o.walkable_ &&
              region_ == o.region_ && rowRuns_ == o.rowRuns_ && colRuns_ == o.colRuns_;
  for (int k = 0; k < 4 && same; ++k) same = jumps_[k] == o.jumps_[k] && diagonalJumps_[k] == o.diagonalJumps_[k];
  return same;
}

NavGrid::Bordered::Bordered(const NavGrid& g)
    : stride(static_cast<size_t>(g.width_) + 2), open(stride * (static_cast<size_t>(g.depth_) + 2), 0) {
  for (int z = 0; z < g.depth_; ++z)
    std::copy_n(g.walkable_.begin() + g.Index(0, z), g.width_,
                open.begin() + static_cast<ptrdiff_t>((z + 1) * stride + 1));
}

// A diagonal step that cuts no corner passes an open cell beside it anyway,
// so regions are the groups of cells joined side by side: the runs of each
// row joined with the runs they touch in the row before. They are numbered
// in the order of their first cell.
void NavGrid::LabelRegions() {
  struct Run {
    int first, last;  // cells, in one row
  };
  std::vector<Run> runs;
  std::vector<size_t> rowStart(static_cast<size_t>(depth_) + 1);
  for (int z = 0; z < depth_; ++z) {
    rowStart[z] = runs.size();
    for (int x = 0; x < width_;) {
      int i = Index(x, z);
      if (!walkable_[i]) {
        ++x;
        continue;
      }
      runs.push_back({i, i + rowRuns_[i] - 1});
      x += rowRuns_[i];
    }
  }
  rowStart[depth_] = runs.size();
  std::vector<size_t> parent(runs.size());
  for (size_t r = 0; r < runs.size(); ++r) parent[r] = r;
  auto find = [&](size_t r) {
    while (parent[r] != r) r = parent[r] = parent[parent[r]];
    return r;
  };
  for (int z = 1; z < depth_; ++z) {
    size_t a = rowStart[z - 1], b = rowStart[z];
    while (a < rowStart[z] && b < rowStart[z + 1]) {
      int aFirst = runs[a].first + width_, aLast = runs[a].last + width_;  // the row before, lifted
      if (aFirst <= runs[b].last && runs[b].first <= aLast) {
        size_t ra = find(a), rb = find(b);
        parent[std::max(ra, rb)] = std::min(ra, rb);
      }
      if (aLast < runs[b].last)
        ++a;
      else
        ++b;
    }
  }
  std::fill(region_.begin(), region_.end(), -1);
  std::vector<int> label(runs.size(), -1);
  int next = 0;
  for (size_t r = 0; r < runs.size(); ++r) {
    int& id = label[find(r)];
    if (id < 0) id = next++;
    std::fill(region_.begin() + runs[r].first, region_.begin() + runs[r].last + 1, id);
  }
}

// Moving one step along (dx, dz) onto `next`: a jump point when a side cell of
// `next` is open while the cell beside the step's start is not, since the only
// shortest way into that side cell then turns at `next`.
// Only the lines through or beside `changed` read a changed cell.
void NavGrid::ComputeJumps(const Bordered& open, const CellRect& changed) {
  constexpr int kDx[4] = {1, -1, 0, 0};
  constexpr int kDz[4] = {0, 0, 1, -1};
  for (int dir = 0; dir < 4; ++dir) {
    auto& table = jumps_[dir];
    int dx = kDx[dir], dz = kDz[dir];
    int sx = dz, sz = dx;  // the side axis
    // Visit cells against the direction, so each reads the cell ahead of it.
    int n = dx != 0 ? width_ : depth_;
    int lines = dx != 0 ? depth_ : width_;
    int from = std::max(0, (dx != 0 ? changed.z0 : changed.x0) - 1);
    int to = std::min(lines - 1, (dx != 0 ? changed.z1 : changed.x1) + 1);
    for (int line = from; line <= to; ++line)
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

// Each diagonal line is walked from its far end back, so each cell reads the
// one diagonally ahead. A cell reads changed values only where the cell ahead
// lies in a row or column whose straight jumps were worked out again, or
// where the one ahead changed: past those the line keeps what it had.
void NavGrid::ComputeDiagonalJumps(const Bordered& open, const CellRect& changed) {
  for (int dx : {1, -1})
    for (int dz : {1, -1}) {
      auto& table = diagonalJumps_[DiagonalIndex(dx, dz)];
      int alongX = dx > 0 ? 0 : 1, alongZ = dz > 0 ? 2 : 3;
      auto line = [&](int fx, int fz) {
        int len = std::min(dx > 0 ? fx + 1 : width_ - fx, dz > 0 ? fz + 1 : depth_ - fz);
        auto [rowFirst, rowLast] = StepsAheadIn(fz, dz, changed.z0 - 1, changed.z1 + 1, len);
        auto [colFirst, colLast] = StepsAheadIn(fx, dx, changed.x0 - 1, changed.x1 + 1, len);
        int first = rowFirst > rowLast ? colFirst : colFirst > colLast ? rowFirst : std::min(rowFirst, colFirst);
        int last = std::max(rowFirst > rowLast ? -1 : rowLast, colFirst > colLast ? -1 : colLast);
        if (last < 0) return;
        for (int t = first; t < len; ++t) {
          int x = fx - t * dx, z = fz - t * dz;
          int16_t v = 0;
          if (open(x, z) && open(x + dx, z) && open(x, z + dz) && open(x + dx, z + dz)) {
            int next = Index(x + dx, z + dz);
            bool turn = jumps_[alongX][next] > 0 || jumps_[alongZ][next] > 0;
            int16_t ahead = table[next];
            v = turn ? 1 : static_cast<int16_t>(ahead > 0 ? ahead + 1 : ahead - 1);
          }
          int16_t& at = table[Index(x, z)];
          if (t > last && at == v) break;
          at = v;
        }
      };
      int farX = dx > 0 ? width_ - 1 : 0, farZ = dz > 0 ? depth_ - 1 : 0;
      for (int z = 0; z < depth_; ++z) line(farX, z);
      for (int x = 0; x < width_; ++x)
        if (x != farX) line(x, farZ);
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

// Runs are counted from the far end of each row (and column) back; only the
// rows and columns through `changed` change.
void NavGrid::BuildRuns(const CellRect& changed) {
  for (int z = changed.z0; z <= changed.z1; ++z)
    for (int x = width_ - 1; x >= 0; --x) {
      int i = Index(x, z);
      rowRuns_[i] = walkable_[i] ? static_cast<uint16_t>(x + 1 < width_ ? rowRuns_[i + 1] + 1 : 1) : 0;
    }
  for (int x = changed.x0; x <= changed.x1; ++x)
    for (int z = depth_ - 1; z >= 0; --z) {
      size_t at = static_cast<size_t>(x) * depth_ + z;
      colRuns_[at] = walkable_[Index(x, z)] ? static_cast<uint16_t>(z + 1 < depth_ ? colRuns_[at + 1] + 1 : 1) : 0;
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
  // Below 0 is off the grid; from 0 up, truncating is flooring (v1 >= v0).
  if (!(v0 >= 0.0f)) return false;
  int first = static_cast<int>(v0), last = static_cast<int>(v1);
  if (last >= lines) return false;
  const uint16_t* line = runs + static_cast<size_t>(first) * cellsPerLine;
  // The part of the segment inside one line of cells, from ua to ub.
  auto clear = [&](float ua, float ub) {
    float lo = std::min(ua, ub) - kHair;
    if (!(lo >= 0.0f)) return false;
    int c0 = static_cast<int>(lo);
    int c1 = static_cast<int>(std::max(ua, ub) + kHair);
    return c1 < cellsPerLine && line[c0] > c1 - c0;
  };
  float ua = u0;
  float next = static_cast<float>(first + 1);  // v + 1, counted in floats (exact far beyond any grid)
  if (slope >= 0.0f) {
    // Rising: each line's part starts where the last one ended, further on,
    // so only the first can start off the grid.
    if (first < last && !(u0 - kHair >= 0.0f)) return false;
    for (int v = first; v < last; ++v, next += 1.0f, line += cellsPerLine) {
      float ub = u0 + (next - v0) * slope;
      int c0 = static_cast<int>(ua - kHair);
      int c1 = static_cast<int>(ub + kHair);
      if (c1 >= cellsPerLine || line[c0] <= c1 - c0) return false;
      ua = ub;
    }
  } else if (slope < 0.0f) {
    // Falling: each part ends before it starts.
    for (int v = first; v < last; ++v, next += 1.0f, line += cellsPerLine) {
      float ub = u0 + (next - v0) * slope;
      float lo = ub - kHair;
      if (!(lo >= 0.0f)) return false;
      int c0 = static_cast<int>(lo);
      int c1 = static_cast<int>(ua + kHair);
      if (c1 >= cellsPerLine || line[c0] <= c1 - c0) return false;
      ua = ub;
    }
  } else {
    for (int v = first; v < last; ++v, next += 1.0f, line += cellsPerLine) {
      float ub = u0 + (next - v0) * slope;
      if (!clear(ua, ub)) return false;
      ua = ub;
    }
  }
  return clear(ua, u1);
}

}  // namespace pm
