#include "platform/nav/NavAgent.h"

#include <cmath>
#include <limits>

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavSystem.h"

namespace pm {
namespace {
constexpr float kRetryInterval = 0.5f;
// Destinations this close count as the same (the game sets them every step).
constexpr float kSameDestination = 1e-4f;
constexpr float kDisplaced = 1e-3f;
}  // namespace

bool NavAgent::SetDestination(const Vector3& target) {
  bool had = wantsPath_;
  bool same = had && Vec::Distance(target, destination_) < kSameDestination;
  Vector3 previous = destination_;
  destination_ = target;
  wantsPath_ = true;
  if (!isActiveAndEnabled()) {
    // Planning waits for the first Update after the agent is switched on.
    needsPlan_ = true;
    return false;
  }
  bool current = !needsPlan_ && gridVersion_ == NavSystem::Get().version();
  // MoveEnd runs only for a changed destination on a current path, and reads the new destination_
  // set above.
  if (!current || !(same || (had && MoveEnd(previous)))) Plan();
  return hasPath();
}

// Chasing something that moves (an animal) sets a new destination every step;
// while it stays in its cell the way there is the same but for the last leg.
bool NavAgent::MoveEnd(const Vector3& previous) {
  const NavGrid* grid = NavSystem::Get().grid();
  // A partial path ends somewhere other than the destination, and a finished one has no leg left
  // to adjust.
  if (!grid || partial_ || next_ >= corners_.size()) return false;
  if (Vec::Distance(node()->position(), lastPosition_) > kDisplaced) return false;
  if (!grid->OnWalkable(destination_) || grid->CellAt(destination_) != grid->CellAt(previous)) return false;
  Vector3 end(destination_.x, grid->floorY(), destination_.z);
  bool onLastLeg = next_ + 1 == corners_.size();
  // With three corners and next_ at 1, the line is checked from corner 1; with next_ at 2, the
  // agent is already on the last leg, so it is checked from the node.
  if (!grid->LineOfSight(onLastLeg ? node()->position() : corners_[corners_.size() - 2], end)) return false;
  corners_.back() = end;
  return true;
}

float NavAgent::remainingDistance() const {
  if (!hasPath()) return wantsPath_ ? std::numeric_limits<float>::infinity() : 0.0f;
  if (next_ >= corners_.size()) return 0.0f;
  float sum = Vec::Distance(node()->position(), corners_[next_]);
  for (size_t k = next_ + 1; k < corners_.size(); ++k) sum += Vec::Distance(corners_[k - 1], corners_[k]);
  return sum;
}

void NavAgent::ResetPath() {
  wantsPath_ = false;
  needsPlan_ = false;
  partial_ = false;
  corners_.clear();
  next_ = 1;
  velocity_ = Vector3(0.0f);
}

void NavAgent::Warp(const Vector3& position) {
  node()->SetPosition(position);
  if (wantsPath_) needsPlan_ = true;
}

void NavAgent::OnEnable() {
  if (wantsPath_) needsPlan_ = true;
}

// A switched-off agent forgets its path; it is given a destination again
// when it walks next.
void NavAgent::OnDisable() { ResetPath(); }

void NavAgent::Plan() {
  NavSystem& nav = NavSystem::Get();
  needsPlan_ = false;
  gridVersion_ = nav.version();
  retryTimer_ = kRetryInterval;
  next_ = 1;
  Vector3 from = node()->position();
  lastPosition_ = from;
  if (const NavGrid* grid = nav.grid()) {
    // An empty list makes hasPath false and remainingDistance infinite.
    if (!nav.pathfinder().FindPath(*grid, from, destination_, corners_, partial_)) corners_.clear();
    return;
  }
  nav.WarnNoGridOnce();
  partial_ = false;
  corners_.assign({from, destination_});
}

void NavAgent::Update() {
  float dt = Time::deltaTime();
  if (wantsPath_) {
    // Moved by something else (a tween, the game): the old path starts elsewhere.
    bool displaced = hasPath() && Vec::Distance(node()->position(), lastPosition_) > kDisplaced;
    if (needsPlan_ || displaced || gridVersion_ != NavSystem::Get().version()) {
      // The timer counts down only while the path is partial; each Plan resets it.
      Plan();
    } else if (partial_ && (retryTimer_ -= dt) <= 0.0f) {
      Plan();
    }
  }
  velocity_ = Vector3(0.0f);
  if (isStopped || !hasPath() || dt <= 0.0f) return;
  Walk(dt);
}

void NavAgent::Walk(float dt) {
  Vector3 pos = node()->position();
  Vector3 start = pos;
  float budget = speed * dt;
  // The way left is at least its first leg (a sum of lengths only grows): a
  // first leg longer than a step and the stopping distance leaves the step
  // whole, without adding up the rest.
  if (next_ >= corners_.size() || Vec::Distance(pos, corners_[next_]) - stoppingDistance < budget)
    budget = std::min(budget, std::max(remainingDistance() - stoppingDistance, 0.0f));
  while (budget > 0.0f && next_ < corners_.size()) {
    const Vector3& target = corners_[next_];
    float d = Vec::Distance(pos, target);
    if (d <= budget) {
      pos = target;
      budget -= d;
      ++next_;
    } else {
      pos += (target - pos) * (budget / d);
      budget = 0.0f;
    }
  }
  if (pos == start) return;
  node()->SetPosition(pos);
  lastPosition_ = node()->position();
  velocity_ = (pos - start) / dt;
  Turn(pos - start, dt);
}

void NavAgent::Turn(const Vector3& motion, float dt) {
  Vector3 flat(motion.x, 0.0f, motion.z);
  // Purely vertical motion gives no heading to turn to.
  if (angularSpeed <= 0.0f || glm::length(flat) < 1e-6f) return;
  Quaternion want = Quat::LookRotation(flat);
  node()->SetRotation(Quat::RotateTowards(node()->rotation(), want, angularSpeed * dt));
}

void NavAgent::Deserialize(PrefabReader& r) {
  auto nonNegative = [&r](const char* key, float& field, float fallback) {
    // The field is checked only when Get returns true, so otherwise no error is reported.
    if (r.Get(key, field) && field < 0) {
      r.Error(std::string(key) + " must not be negative");
      field = fallback;
    }
  };
  nonNegative("speed", speed, 3.5f);
  nonNegative("angularSpeed", angularSpeed, 120.0f);
  nonNegative("radius", radius, 0.5f);
  nonNegative("stoppingDistance", stoppingDistance, 0.0f);
}

}  // namespace pm
