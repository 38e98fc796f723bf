/*
 * Animates collected coins from where they lie to the start of their flight to the avatar. Run
 * shares one completion among the coins, Burst takes each out of physics and starts its tweens,
 * and the first scatter to finish uses the completion up. Each coin then waits a moment and goes
 * on through FlyToAvatar.
 */
#include "floor/CoinBurst.h"

#include "core/ExtendFun.h"
#include "floor/Coin.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tween.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Runs the completion if no coin has run it yet.
void RunOnce(std::function<void()>& done) {
  if (!done) return;
  // The callback is moved out and the shared slot emptied before the call, so a nested or later
  // RunOnce finds nothing to run.
  std::function<void()> run = std::move(done);
  done = nullptr;
  run();
}

}  // namespace

void CoinBurst::Run(const std::vector<pm::Handle<pm::Node>>& coins, std::function<void()> done) {
  auto once = std::make_shared<std::function<void()>>(std::move(done));
  bool any = false;
  for (const auto& h : coins)
    if (pm::Node* c = h.get(); c && !c->destroyPending()) {
      Burst(*c, once);
      any = true;
    }
  if (!any) RunOnce(*once);
}

void CoinBurst::Burst(pm::Node& coin, const std::shared_ptr<std::function<void()>>& done) {
  pm::Node* n = &coin;
  // Kinematic and without velocity, the body no longer falls or drifts against the tweens.
  if (auto* body = n->GetComponent<pm::Rigidbody>()) {
    body->isKinematic = true;
    body->velocity = pm::Vector3(0.0f);
  }
  // With its colliders off a flying coin neither pushes others nor gets touched again.
  for (const auto& c : n->components())
    if (auto* volume = dynamic_cast<pm::Collider*>(c.get())) volume->SetEnabled(false);
  // The tweens belong to the coin and go with it, so they may hold it by pointer.
  float spin = static_cast<float>(pm::Random::Range(-360, 360));
  pm::DOTween::Value(n, 0, spin, kSpinTime, [n](float v) {
    n->SetRotation(pm::Quat::Euler(0, 0, v));
  }).SetEase(pm::Ease::InCubic);
  pm::DOScale(n, pm::Random::Range(kMinScale, kMaxScale), kSpinTime).SetEase(pm::Ease::InCubic);
  pm::Vector3 to(pm::Random::Range(-kSpread, kSpread), pm::Random::Range(kMinRise, kMaxRise),
                 pm::Random::Range(-kSpread, kSpread));
  // The target is in the parent's space, up to 3 to each side and 2 to 4 up. Scatter and delay add
  // up to 0.5 + 0.1 = 0.6 s, the length of the spin, so the flight starts as the spin ends.
  pm::DOLocalMove(n, to, kScatterTime).OnComplete([n, done] {
    RunOnce(*done);
    if (Coin* c = n->GetComponent<Coin>())
      ExtendFun::DelayDoSecond(c, kFlyAfter, [h = pm::Handle<Coin>::From(c)] {
        if (Coin* coin = h.get()) coin->FlyToAvatar();
      });
    else
      pm::Destroy(n);
  });
}
