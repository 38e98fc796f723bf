#include "floor/Coin.h"

#include <cmath>

#include "core/GameManagerHooks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"

void Coin::Awake() { body_ = pm::Handle<pm::Rigidbody>::From(node()->GetComponent<pm::Rigidbody>()); }

void Coin::FixedUpdate() {
  if (resting_ || target) return;
  pm::Rigidbody* body = body_.get();
  if (!body || !body->enabled() || body->isKinematic) return;
  float y = node()->position().y;
  // Needs consecutive still steps: a height change of 0.0001 or more sets the count back to 0.
  stillSteps_ = std::fabs(y - lastHeight_) < kStill ? stillSteps_ + 1 : 0;
  lastHeight_ = y;
  if (stillSteps_ < kStillSteps) return;
  body->SetEnabled(false);
  resting_ = true;
}

void Coin::FlyToAvatar() {
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Node* to = door ? door->PlayerCoinNode() : nullptr;
  if (to)
    SetState(to);
  else
    pm::Destroy(node());
}

namespace {

// Quat::LookRotation(look) * Quat::Euler(0, 0, kRoll) as one matrix: rolled a
// quarter turn about the look, its right and up become its up and left. Not
// normalized: the turn towards it normalizes the blend.
pm::Quaternion OnEdgeLook(const pm::Vector3& look) {
  static_assert(Coin::kRoll == 90.0f, "the coin's roll is a quarter turn");
  const float fl = glm::length(look);
  pm::Vector3 f = look / fl;
  if (!(fl > 1e-5f) || (!std::isfinite(fl) && glm::length(f) < 1e-6f)) return pm::Quat::Euler(0, 0, Coin::kRoll);
  pm::Vector3 r = glm::cross(pm::Vec::up, f);
  float length = glm::length(r);
  if (length < 1e-6f) {
    r = glm::cross(pm::Vector3(0, 0, -1) * (f.y > 0 ? -1.0f : 1.0f), f);
    length = glm::length(r);
  }
  r = length > 1e-5f ? r / length : pm::Vector3(0.0f);
  const pm::Vector3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(u, -r, f));
}

}  // namespace

void Coin::SetState(pm::Node* to) {
  target = to ? to->handle() : pm::Handle<pm::Node>();
  Speed = static_cast<float>(pm::Random::Range(kMinSpeed, kMaxSpeed + 1));
  flownVersion_ = 0;
}

void Coin::Update() {
  // A coin whose target has gone stays where it is.
  pm::Node* t = target.get();
  if (!t || t->destroyPending()) return;
  pm::Node* n = node();
  // Flown in world space; a tween, a parent's move or a new flight reads the
  // node again.
  if (flownVersion_ == 0 || n->transformVersion() != flownVersion_) {
    flyPosition_ = n->position();
    flyRotation_ = n->rotation();
  }
  const pm::Vector3 goal = t->position();
  const pm::Vector3 at = flyPosition_;
  pm::Vector3 look = goal - at;
  if (glm::dot(look, look) > 1e-10f) {
    // Facing along the way with the coin on edge.
    flyRotation_ = pm::Quat::Lerp(flyRotation_, OnEdgeLook(look), kTurn);
    n->SetRotation(flyRotation_);
  }
  const pm::Vector3 ahead = flyRotation_ * pm::Vec::forward;
  n->SetLocalScale(pm::Vector3(pm::Mathf::Lerp(n->localScale().x, kFlyingScale, kShrink)));
  const pm::Vector3 next = at + ahead * (Speed * pm::Time::deltaTime());
  n->SetPosition(next);
  flyPosition_ = next;
  flownVersion_ = n->transformVersion();
  if (pm::Vec::Distance(next, goal) > kArrived) return;
  target.reset();
  pm::Destroy(n);
  if (GameManagerHooks* door = GameManagerHooks::Current()) door->PlayerCoinArrived();
}
