/*
 * Steers a growing chicken to its eating spot, times its pecking there and marks it ready after it
 * has eaten. Being taken and leaving the pen both end in Reset, which respawns it at that spot.
 */
#include "farms/FarmItemForChicken.h"

#include "farms/FarmForChicken.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"

void FarmItemForChicken::SetState_Chicken(float time, AllGoodsKind k, pm::Node* spot, FarmForChicken* pen) {
  Grow(time, k);
  eatPos = spot ? spot->handle() : pm::Handle<pm::Node>();
  father = pm::Handle<FarmForChicken>::From(pen);
}

void FarmItemForChicken::FixedUpdate() {
  float dt = pm::Time::fixedDeltaTime();
  CommonStep(dt);
  if (Feed(dt)) return;
  // Reached whenever the chicken is not pecking, so the peck ends once feed runs out.
  ani_Eat = false;
}

bool FarmItemForChicken::Feed(float dt) {
  pm::Node* spot = eatPos.get();
  FarmForChicken* pen = father.get();
  if (isReady || !canEat || !pen || !pen->canEatFood() || !spot) return false;
  pm::Vector3 at = node()->position();
  pm::Vector3 to = spot->position();
  // Height is levelled out, so a raised spot neither tilts the chicken nor keeps it from arriving.
  to.y = at.y;
  // A near-zero offset gives no direction, so the old heading stays.
  if (pm::Vec::Distance(at, to) > 1e-4f) TargetRot = pm::Quat::LookRotation(to - at);
  if (pm::Vec::Distance(at, to) >= kAtSpot) {
    ani_Speed = kWalk;
    return false;
  }
  ani_Speed = 0;
  ani_Eat = true;
  eatTimer += dt;
  if (eatTimer > bornTime && pen->canEatFood()) {
    pen->EatOne();
    eatTimer = 0;
    isReady = true;
  }
  return true;
}

Goods* FarmItemForChicken::TakeOne() {
  Goods* item = TakeRipe();
  // A take that yields nothing leaves the chicken where it is.
  if (item) Reset();
  return item;
}

void FarmItemForChicken::OnTriggerExit(pm::Collider* other) {
  if (LeftPen(other)) Reset();
}

void FarmItemForChicken::Reset() { Respawn(eatPos.get(), father.get()); }
