#include "headless/autoplay/PathFollower.h"

#include <algorithm>

#include "headless/JoystickFinger.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavPathfinder.h"
#include "platform/nav/NavSystem.h"

namespace panmire {

namespace {
float Flat(const pm::Vector3& a, const pm::Vector3& b) { return glm::length(pm::Vector2(b.x - a.x, b.z - a.z)); }
}  // namespace

void PathFollower::Plan(const pm::Vector3& from, const pm::Vector3& goal) {
  goal_ = goal;
  checkAt_ = from;
  sinceCheck_ = 0;
  corners_.clear();
  next_ = 0;
  pm::NavSystem& nav = pm::NavSystem::Get();
  gridVersion_ = nav.version();
  bool partial = false;
  if (const pm::NavGrid* grid = nav.grid(); grid && nav.pathfinder().FindPath(*grid, from, goal, corners_, partial)) {
    if (Crosses()) PlanAround(*grid, from, goal);
    // The first corner is where the avatar stands.
    next_ = corners_.size() > 1 ? 1 : 0;
    return;
  }
  corners_.push_back(goal);
}

bool PathFollower::Crosses() const {
  // Within the blocked square's reach of the avatar's own half width.
  float reach = kAvoidHalf + 0.5f;
  for (const pm::Vector3& p : avoid_)
    for (size_t i = 1; i < corners_.size(); ++i) {
      pm::Vector2 a(corners_[i - 1].x, corners_[i - 1].z), b(corners_[i].x, corners_[i].z), q(p.x, p.z);
      pm::Vector2 ab = b - a;
      float len2 = glm::dot(ab, ab);
      float t = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
      if (glm::length(q - (a + ab * t)) < reach) return true;
    }
  return false;
}

bool PathFollower::PlanAround(const pm::NavGrid& grid, const pm::Vector3& from, const pm::Vector3& goal) {
  blocks_.clear();
  float floor = grid.floorY();
  for (const pm::Vector3& p : avoid_)
    blocks_.push_back(
        pm::WorldShape::Box({p.x, floor + 1.0f, p.z}, pm::Quat::Identity(), {kAvoidHalf, 1.0f, kAvoidHalf}));
  pm::NavGrid clear = pm::NavGrid::BakeAlso(grid.bounds(), grid.settings(), blocks_);
  bool partial = false;
  if (clear.empty() || !pm::NavSystem::Get().pathfinder().FindPath(clear, from, goal, around_, partial) || partial)
    return false;
  corners_.swap(around_);
  return true;
}

float PathFollower::LengthFrom(const pm::Vector3& at) const {
  float left = Flat(at, corners_[next_]);
  for (size_t i = next_ + 1; i < corners_.size(); ++i) left += Flat(corners_[i - 1], corners_[i]);
  return left;
}

bool PathFollower::Steer(const pm::Vector3& at, float dt, float arrive, JoystickFinger& finger) {
  if (corners_.empty()) return false;
  if (pm::NavSystem::Get().version() != gridVersion_) Plan(at, goal_);
  while (next_ + 1 < corners_.size() && Flat(at, corners_[next_]) <= kCornerReached) ++next_;
  float left = LengthFrom(at);
  if (next_ + 1 == corners_.size() && Flat(at, corners_.back()) <= arrive) return false;
  sinceCheck_ += dt;
  if (sinceCheck_ >= kHeadwayCheck) {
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
