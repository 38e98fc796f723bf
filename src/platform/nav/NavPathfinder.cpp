#include "platform/nav/NavPathfinder.h"

#include <algorithm>
#include <cmath>

#include "platform/nav/NavGrid.h"

namespace pm {
namespace {

constexpr float kDiagonal = 1.41421356f;

float Octile(int ax, int az, int bx, int bz) {
  int dx = std::abs(ax - bx), dz = std::abs(az - bz);
  int lo = std::min(dx, dz), hi = std::max(dx, dz);
  return static_cast<float>(hi - lo) + kDiagonal * static_cast<float>(lo);
}

int Sign(int v) { return (v > 0) - (v < 0); }

// Straight directions as the grid's jump tables number them.
int DirOf(int dx, int dz) { return dx > 0 ? 0 : dx < 0 ? 1 : dz > 0 ? 2 : 3; }

float PathLength(const std::vector<Vector3>& corners) {
  float sum = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) sum += Vec::Distance(corners[i - 1], corners[i]);
  return sum;
}

}  // namespace

void NavPathfinder::Prepare(const NavGrid& grid) {
  size_t n = static_cast<size_t>(grid.cellCount());
  if (g_.size() != n) {
    g_.assign(n, 0.0f);
    parent_.assign(n, -1);
    seen_.assign(n, 0);
    closed_.assign(n, 0);
    stamp_ = 0;
  }
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    std::fill(closed_.begin(), closed_.end(), 0);
    stamp_ = 1;
  }
}

constexpr int kDx[4] = {1, -1, 0, 0};
constexpr int kDz[4] = {0, 0, 1, -1};

// Steps from (x, z) in straight direction `dir` to the goal, when it lies
// that way within `reach` steps; 0 otherwise.
int NavPathfinder::StepsToGoal(int x, int z, int dir, int reach) const {
  int t = 0;
  switch (dir) {
    case 0: t = goalZ_ == z ? goalX_ - x : 0; break;
    case 1: t = goalZ_ == z ? x - goalX_ : 0; break;
    case 2: t = goalX_ == x ? goalZ_ - z : 0; break;
    default: t = goalX_ == x ? z - goalZ_ : 0; break;
  }
  return t > 0 && t <= reach ? t : 0;
}

// Steps to the goal or the next jump point straight ahead; 0 when none.
int NavPathfinder::JumpStraight(const NavGrid& grid, int x, int z, int dir) const {
  int v = grid.Jump(dir, grid.Index(x, z));
  if (int t = StepsToGoal(x, z, dir, v > 0 ? v : -v)) return t;
  return v > 0 ? v : 0;
}

// The goal in straight reach from (x, z).
bool NavPathfinder::GoalInReach(const NavGrid& grid, int x, int z, int dir) const {
  int v = grid.Jump(dir, grid.Index(x, z));
  return StepsToGoal(x, z, dir, v > 0 ? v : -v) != 0;
}

// Along a diagonal the grid knows the next jump point; the goal stops the jump
// earlier where the diagonal meets it, or meets its row or column with the
// goal in straight reach. Steps, 0 when none.
int NavPathfinder::JumpDiagonal(const NavGrid& grid, int x, int z, int dx, int dz) const {
  int v = grid.DiagonalJump(NavGrid::DiagonalIndex(dx, dz), grid.Index(x, z));
  int reach = v > 0 ? v : -v;
  int best = v > 0 ? v : reach + 1;
  int toRow = (goalZ_ - z) * dz, toColumn = (goalX_ - x) * dx;
  if (toRow > 0 && toRow < best && toRow == toColumn) best = toRow;
  if (toRow > 0 && toRow < best && GoalInReach(grid, x + toRow * dx, goalZ_, DirOf(dx, 0))) best = toRow;
  if (toColumn > 0 && toColumn < best && GoalInReach(grid, goalX_, z + toColumn * dz, DirOf(0, dz))) best = toColumn;
  return best > reach ? 0 : best;
}

// Costs are the octile distances of the moves: `steps` cells straight or
// diagonally.
void NavPathfinder::Straight(const NavGrid& grid, int x, int z, float g, int dir) {
  if (int steps = JumpStraight(grid, x, z, dir))
    Reach(grid, x, z, x + kDx[dir] * steps, z + kDz[dir] * steps, g + static_cast<float>(steps));
}

void NavPathfinder::Diagonal(const NavGrid& grid, int x, int z, float g, int dx, int dz) {
  if (int steps = JumpDiagonal(grid, x, z, dx, dz))
    Reach(grid, x, z, x + dx * steps, z + dz * steps, g + kDiagonal * static_cast<float>(steps));
}

void NavPathfinder::Reach(const NavGrid& grid, int x, int z, int tx, int tz, float ng) {
  int to = grid.Index(tx, tz);
  if (closed_[to] == stamp_) return;
  if (seen_[to] == stamp_ && ng >= g_[to]) return;
  seen_[to] = stamp_;
  g_[to] = ng;
  parent_[to] = grid.Index(x, z);
  open_.push_back({ng + Octile(tx, tz, goalX_, goalZ_), ng, to});
  std::push_heap(open_.begin(), open_.end(), Worse());
}

// Only the directions a shortest path through `cell` can take, given where it
// came from: ahead (and, after a diagonal, its two straight parts), plus the
// sides that the cell beside the previous step kept from being reached directly.
void NavPathfinder::Expand(const NavGrid& grid, int cell, float g) {
  int x = grid.X(cell), z = grid.Z(cell);
  int p = parent_[cell];
  if (p < 0) {
    for (int dir = 0; dir < 4; ++dir) Straight(grid, x, z, g, dir);
    for (int dx : {1, -1})
      for (int dz : {1, -1}) Diagonal(grid, x, z, g, dx, dz);
    return;
  }
  int dx = Sign(x - grid.X(p)), dz = Sign(z - grid.Z(p));
  if (dx != 0 && dz != 0) {
    Straight(grid, x, z, g, DirOf(dx, 0));
    Straight(grid, x, z, g, DirOf(0, dz));
    Diagonal(grid, x, z, g, dx, dz);
    return;
  }
  Straight(grid, x, z, g, DirOf(dx, dz));
  for (int s : {1, -1}) {
    int ox = dz != 0 ? s : 0, oz = dx != 0 ? s : 0;
    if (!grid.Walkable(x + ox, z + oz) || grid.Walkable(x - dx + ox, z - dz + oz)) continue;
    Straight(grid, x, z, g, DirOf(ox, oz));
    Diagonal(grid, x, z, g, dx + ox, dz + oz);
  }
}

bool NavPathfinder::Search(const NavGrid& grid, int start, int goal) {
  Prepare(grid);
  goal_ = goal;
  goalX_ = grid.X(goal);
  goalZ_ = grid.Z(goal);
  open_.clear();
  g_[start] = 0.0f;
  parent_[start] = -1;
  seen_[start] = stamp_;
  open_.push_back({Octile(grid.X(start), grid.Z(start), goalX_, goalZ_), 0.0f, start});
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), Worse());
    Open top = open_.back();
    open_.pop_back();
    if (closed_[top.cell] == stamp_) continue;
    closed_[top.cell] = stamp_;
    if (top.cell == goal) return true;
    Expand(grid, top.cell, top.g);
  }
  return false;
}

void NavPathfinder::TracePath(const NavGrid& grid, int goal) {
  jumpPoints_.clear();
  for (int c = goal; c >= 0; c = parent_[c]) jumpPoints_.push_back(c);
  // Between two jump points the path runs straight or diagonally, one cell a
  // step: sized first, then written without growing.
  size_t count = 1;
  for (size_t k = jumpPoints_.size() - 1; k-- > 0;) {
    int a = jumpPoints_[k + 1], b = jumpPoints_[k];
    count += static_cast<size_t>(std::max(std::abs(grid.X(b) - grid.X(a)), std::abs(grid.Z(b) - grid.Z(a))));
  }
  cells_.resize(count);
  turns_.clear();
  int32_t* out = cells_.data();
  *out = jumpPoints_.back();
  // A jump point where the path goes on the same way is no turn.
  int lastDx = 0, lastDz = 0;
  for (size_t k = jumpPoints_.size() - 1; k-- > 0;) {
    int from = jumpPoints_[k + 1], to = jumpPoints_[k];
    int dx = Sign(grid.X(to) - grid.X(from)), dz = Sign(grid.Z(to) - grid.Z(from));
    if (!turns_.empty() && dx == lastDx && dz == lastDz) turns_.pop_back();
    lastDx = dx;
    lastDz = dz;
    int step = grid.Index(dx, dz);
    for (int c = from; c != to;) *++out = c += step;
    turns_.push_back(static_cast<size_t>(out - cells_.data()));
  }
}

// Greedy string pulling: from each corner, the farthest turn it can see; past
// the last visible turn, the farthest visible cell of the straight run that
// follows (found by halving), which puts corners where obstacles bend the path.
// Run from the goal backwards it finds other corners; the shorter result wins.
void NavPathfinder::Pull(const NavGrid& grid, bool backward, const Vector3& from, const Vector3& end,
                         std::vector<Vector3>& corners) {
  corners.clear();
  size_t last = cells_.size() - 1;
  if (last == 0) {  // start and goal share a cell
    corners.assign({from, end});
    return;
  }
  auto at = [&](size_t i) {
    if (i == last) return backward ? from : end;
    if (i == 0) return backward ? end : from;
    return grid.CellCenter(cells_[backward ? last - i : i]);
  };
  // Sight tests in grid units: the path's points converted once. A start
  // off the grid sees nothing, as LineOfSight says.
  auto point = [&](size_t i) -> const Vector2& { return gridPoints_[backward ? last - i : i]; };
  auto onGrid = [&](size_t i) { return startOnGrid_ || i != (backward ? last : 0); };
  auto sees = [&](size_t from, size_t to) {
    return onGrid(from) && onGrid(to) && grid.LineOfSightInGrid(point(from), point(to));
  };
  std::vector<size_t>& turns = backward ? backTurns_ : turns_;
  if (backward) {
    backTurns_.clear();
    for (size_t k = turns_.size() - 1; k-- > 0;) backTurns_.push_back(last - turns_[k]);
    backTurns_.push_back(last);
  }
  corners.push_back(at(0));
  size_t anchor = 0, turn = 0;
  while (anchor < last) {
    size_t best = anchor + 1;
    while (turn < turns.size() && turns[turn] <= anchor) ++turn;
    for (size_t t = turn; t < turns.size(); ++t) {
      size_t target = turns[t];
      if (target <= best) continue;
      if (sees(anchor, target)) {
        best = target;
        continue;
      }
      size_t lo = best, hi = target;
      while (hi - lo > 1) {
        size_t mid = (lo + hi) / 2;
        if (sees(anchor, mid))
          lo = mid;
        else
          hi = mid;
      }
      best = lo;
      break;
    }
    corners.push_back(at(best));
    anchor = best;
  }
  if (backward) std::reverse(corners.begin(), corners.end());
}

bool NavPathfinder::FindPath(const NavGrid& grid, const Vector3& from, const Vector3& to, std::vector<Vector3>& corners,
                             bool& partial) {
  corners.clear();
  partial = false;
  searchedLength_ = 0.0f;
  if (grid.empty()) return false;
  Vector3 start(from.x, grid.floorY(), from.z);
  int s = grid.OnWalkable(start) ? grid.CellAt(start) : grid.NearestWalkable(start);
  if (s < 0) return false;
  Vector3 end(to.x, grid.floorY(), to.z);
  // Reachable: on a walkable cell of the start's region. Otherwise the path
  // ends at the nearest cell the agent can reach.
  bool reachable = grid.OnWalkable(end) && grid.Region(grid.CellAt(end)) == grid.Region(s);
  int goal = reachable ? grid.CellAt(end) : grid.NearestWalkable(end, grid.Region(s));
  partial = !reachable;
  if (partial) end = grid.CellCenter(goal);
  if (grid.LineOfSight(start, end)) {  // nothing in the way: no search needed
    corners.assign({start, end});
    return true;
  }
  if (!Search(grid, s, goal)) return false;  // cannot happen within one region
  searchedLength_ = g_[goal] * grid.cellSize();
  TracePath(grid, goal);
  gridPoints_.clear();
  gridPoints_.push_back(grid.ToGrid(start));
  for (size_t i = 1; i + 1 < cells_.size(); ++i) gridPoints_.push_back(grid.ToGrid(grid.CellCenter(cells_[i])));
  if (cells_.size() > 1) gridPoints_.push_back(grid.ToGrid(end));
  startOnGrid_ = grid.OverGrid(gridPoints_.front());
  Pull(grid, false, start, end, corners);
  if (corners.size() > 2) {
    Pull(grid, true, start, end, backCorners_);
    if (PathLength(backCorners_) < PathLength(corners) - 1e-4f) corners.swap(backCorners_);
  }
  return true;
}

}  // namespace pm
