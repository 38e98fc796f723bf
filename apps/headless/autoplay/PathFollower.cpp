/*
 * Plans a way over the walkable grid, bends it round places to keep clear of, and steers the
 * joystick finger along it frame by frame. Plan fills corners_ and next_, and GoRound may then
 * replace the tail of that way, first for the chosen keep-out layers and then for the avoided
 * points. Steer consumes the corners and calls Plan again when the grid's version changes or
 * headway is lost. Keep-out grids are cached per combination of layers, while the one for avoided
 * points is built for a single plan.
 */
#include "headless/autoplay/PathFollower.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "headless/touch/JoystickFinger.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavPathfinder.h"
#include "platform/nav/NavSystem.h"

namespace panmire {

namespace {
float Flat(const pm::Vector3& a, const pm::Vector3& b) { return glm::length(pm::Vector2(b.x - a.x, b.z - a.z)); }
}  // namespace

void PathFollower::SetKeepOut(int layer, std::span<const pm::WorldShape> shapes, float clearance) {
  if (layer < 0 || layer >= kKeepOutLayers) return;
  keepOut_[layer].shapes.assign(shapes.begin(), shapes.end());
  keepOut_[layer].clearance = clearance;
  // Every combination is marked for rebuilding, even those without this layer; the way already
  // planned stays as it is until the next Plan.
  for (DetourGrid& d : detours_) d.version = 0;
}

const pm::NavGrid* PathFollower::DetourFor(const pm::NavGrid& grid, uint32_t version, unsigned layers) {
  DetourGrid& d = detours_[layers];
  if (d.version == version) return &d.grid;
  // Version 0 cannot be patched: the copy was never made, or its keep-out shapes have changed
  // since. When FollowRebake refuses, the full build below takes over.
  if (d.version != 0 && pm::NavSystem::Get().RebakedFrom(d.version)) {
    // A station rose: only the cells the map's grid baked again change here too.
    pm::NavGrid::KeptOut kept[kKeepOutLayers];
    size_t n = 0;
    for (int i = 0; i < kKeepOutLayers; ++i)
      if (layers & (1u << i)) kept[n++] = {keepOut_[i].shapes, keepOut_[i].clearance};
    if (d.grid.FollowRebake(grid, std::span(kept, n))) {
      d.version = version;
      return &d.grid;
    }
  }
  // Built on the grid of the layers below the top one, which the bot wants too.
  int top = std::bit_width(layers) - 1;
  // With layers = 3, top is 1 and below is 1: detours_[1] is brought up to date first, then layer
  // 1's shapes are blocked on a copy of it. Each call drops one bit, so the recursion ends.
  unsigned below = layers & ~(1u << top);
  d.grid = below ? *DetourFor(grid, version, below) : grid;
  if (!keepOut_[top].shapes.empty()) d.grid = d.grid.WithObstacles(keepOut_[top].shapes, keepOut_[top].clearance);
  d.version = version;
  return &d.grid;
}

void PathFollower::Plan(const pm::Vector3& from, const pm::Vector3& goal) {
  goal_ = goal;
  checkAt_ = from;
  sinceCheck_ = 0;
  corners_.clear();
  next_ = 0;
  pm::NavSystem& nav = pm::NavSystem::Get();
  gridVersion_ = nav.version();
  const pm::NavGrid* grid = nav.grid();
  bool partial = false;
  // A partial path is accepted here, unlike in GoRound. Without any path the goal becomes the only
  // corner, and no detour is tried.
  if (!grid || !nav.pathfinder().FindPath(*grid, from, goal, corners_, partial)) {
    corners_.clear();
    corners_.push_back(goal);
    return;
  }
  // The first corner is where the avatar stands.
  next_ = corners_.size() > 1 ? 1 : 0;
  const pm::NavGrid* detour = layers_ ? DetourFor(*grid, gridVersion_, layers_) : nullptr;
  if (detour) GoRound(*detour, goal);
  if (avoid_.empty() || !Crosses()) return;
  // Starting from the detour grid keeps the layers' places blocked while the avoided points are
  // added.
  const pm::NavGrid& base = detour ? *detour : *grid;
  blocks_.clear();
  for (const pm::Vector3& p : avoid_)
    blocks_.push_back(
        pm::WorldShape::Box({p.x, base.floorY() + 1.0f, p.z}, pm::Quat::Identity(), {kAvoidHalf, 1.0f, kAvoidHalf}));
  clear_ = base.WithObstacles(blocks_, base.settings().agentRadius);
  GoRound(clear_, goal);
}

bool PathFollower::Crosses() const {
  // Within the blocked square's reach of the avatar's own half width.
  float reach = kAvoidHalf + 0.5f;
  for (const pm::Vector3& p : avoid_)
    for (size_t i = 1; i < corners_.size(); ++i) {
      pm::Vector2 a(corners_[i - 1].x, corners_[i - 1].z), b(corners_[i].x, corners_[i].z), q(p.x, p.z);
      pm::Vector2 ab = b - a;
      float len2 = glm::dot(ab, ab);
      // The nearest point of the leg, clamped to its ends; a leg of no length counts as its start.
      // For a leg from (0,0) to (4,0) and a point at (1,1), t is 0.25 and the distance 1, under
      // the reach of 1.1.
      float t = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
      if (glm::length(q - (a + ab * t)) < reach) return true;
    }
  return false;
}

bool PathFollower::GoRound(const pm::NavGrid& detour, const pm::Vector3& goal) {
  // Where the plain way first stands clear of the keep-out places (at once,
  // unless the avatar stands in one: it leaves the plain way).
  float step = detour.cellSize() * 0.5f;
  for (size_t i = 1; i < corners_.size(); ++i) {
    const pm::Vector3 a = corners_[i - 1], b = corners_[i];
    // At least one step, so that a leg of no length does not divide by zero below.
    int steps = std::max(1, static_cast<int>(std::ceil(Flat(a, b) / step)));
    for (int k = 0; k <= steps; ++k) {
      pm::Vector3 out = glm::mix(a, b, static_cast<float>(k) / static_cast<float>(steps));
      if (!detour.OnWalkable(out)) continue;
      bool partial = false;
      // A way round that does not reach the goal (it lies in a keep-out place) leaves the plain way.
      if (!pm::NavSystem::Get().pathfinder().FindPath(detour, out, goal, round_, partial) || partial) return false;
      // The way round begins at `out`. At k == 0 that is corner i - 1 itself, dropped so it does
      // not appear twice; otherwise the corners up to i - 1 stay and lead to `out`.
      corners_.resize(k == 0 ? i - 1 : i);
      corners_.insert(corners_.end(), round_.begin(), round_.end());
      next_ = corners_.size() > 1 ? 1 : 0;
      return true;
    }
  }
  return false;
}

// Needs a non-empty way, which Steer checks first.
float PathFollower::LengthFrom(const pm::Vector3& at) const {
  float left = Flat(at, corners_[next_]);
  for (size_t i = next_ + 1; i < corners_.size(); ++i) left += Flat(corners_[i - 1], corners_[i]);
  return left;
}

bool PathFollower::Passed(const pm::Vector3& at, const pm::Vector3& corner, const pm::Vector3& next) {
  float d = Flat(at, corner);
  if (d <= kCornerReached) return true;
  pm::Vector2 ahead(next.x - corner.x, next.z - corner.z), off(at.x - corner.x, at.z - corner.z);
  // With the corner at (0,0) and the next at (5,0), an avatar at (0.5,0.4) is 0.64 away and beyond
  // it, so done; at (-0.5,0.4) it is not.
  return d <= kCornerPassed && glm::dot(ahead, off) > 0;
}

bool PathFollower::Steer(const pm::Vector3& at, float dt, float arrive, JoystickFinger& finger) {
  if (corners_.empty()) return false;
  // Plans for the goal asked for, not the old path's end, so a goal once out of reach can be
  // reached after the grid changes.
  if (pm::NavSystem::Get().version() != gridVersion_) Plan(at, goal_);
  while (next_ + 1 < corners_.size() && Passed(at, corners_[next_], corners_[next_ + 1])) ++next_;
  float left = LengthFrom(at);
  // Tested only on the last leg, so a way that passes close to its end earlier is still walked
  // through; and before the headway check, so arriving is not taken for a stall.
  if (next_ + 1 == corners_.size() && Flat(at, corners_.back()) <= arrive) return false;
  sinceCheck_ += dt;
  if (sinceCheck_ >= kHeadwayCheck) {
    // Net distance since the last check, not distance walked.
    bool stalled = Flat(at, checkAt_) < kMinHeadway;
    checkAt_ = at;
    sinceCheck_ = 0;
    if (stalled) {
      ++stalls_;
      Plan(at, goal_);
      return true;
    }
  }
  finger.Steer(at, {corners_[next_].x, corners_[next_].z}, left);
  return true;
}

}  // namespace panmire
