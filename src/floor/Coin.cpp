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
  pm::Vector3 look = t->position() - n->position();
  if (glm::dot(look, look) > 1e-10f) {
    pm::Vector3 e = pm::Quat::ToEuler(pm::Quat::LookRotation(look));
    n->SetRotation(pm::Quat::Lerp(n->rotation(), pm::Quat::Euler(e.x, e.y, kRoll), kTurn));
  }
  n->SetLocalScale(pm::Vector3(pm::Mathf::Lerp(n->localScale().x, kFlyingScale, kShrink)));
  n->SetPosition(n->position() + n->forward() * (Speed * pm::Time::deltaTime()));
  if (pm::Vec::Distance(n->position(), t->position()) > kArrived) return;
  target.reset();
  pm::Destroy(n);
  if (GameManagerHooks* door = GameManagerHooks::Current()) door->PlayerCoinArrived();
}
