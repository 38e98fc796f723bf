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
  stillSteps_ = std::fabs(y - lastHeight_) < kStill ? stillSteps_ + 1 : 0;
  lastHeight_ = y;
  if (stillSteps_ < kStillSteps) return;
  body->SetEnabled(false);
  resting_ = true;
}

void Coin::SetState(pm::Node* to) {
  target = to ? to->handle() : pm::Handle<pm::Node>();
  Speed = static_cast<float>(pm::Random::Range(kMinSpeed, kMaxSpeed + 1));
}

void Coin::FlyToAvatar() {
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Node* to = door ? door->PlayerCoinNode() : nullptr;
  if (to)
    SetState(to);
  else
    pm::Destroy(node());
}

void Coin::Update() {
  // A coin whose target has gone stays where it is.
  pm::Node* t = target.get();
  if (!t || t->destroyPending()) return;
  pm::Node* n = node();
  const pm::Vector3 goal = t->position();
  const pm::Vector3 at = n->position();
  pm::Vector3 look = goal - at;
  pm::Vector3 ahead;
  if (glm::dot(look, look) > 1e-10f) {
    // Facing along the way with the coin on edge: the look's own turn, then
    // the roll about it (what pitch, yaw and roll as Euler angles make,
    // without taking the look apart into angles and back every frame).
    static const pm::Quaternion onEdge = pm::Quat::Euler(0, 0, kRoll);
    pm::Quaternion facing = pm::Quat::Lerp(n->rotation(), pm::Quat::LookRotation(look) * onEdge, kTurn);
    n->SetRotation(facing);
    ahead = facing * pm::Vec::forward;
  } else {
    ahead = n->forward();
  }
  n->SetLocalScale(pm::Vector3(pm::Mathf::Lerp(n->localScale().x, kFlyingScale, kShrink)));
  const pm::Vector3 next = at + ahead * (Speed * pm::Time::deltaTime());
  n->SetPosition(next);
  if (pm::Vec::Distance(next, goal) > kArrived) return;
  target.reset();
  pm::Destroy(n);
  if (GameManagerHooks* door = GameManagerHooks::Current()) door->PlayerCoinArrived();
}
