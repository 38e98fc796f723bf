/*
 * Switches a fish between two fixed-step modes through isReady: Wait hides it and runs the feed
 * timer, Swim shows and moves it. Eating leads from the first to the second, and a successful
 * TakeOne leads back.
 */
#include "farms/FarmItemForFish.h"

#include "farms/FarmForFish.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"

void FarmItemForFish::SetState_Fish(float time, AllGoodsKind k, pm::Node* spot, FarmForFish* pond) {
  Grow(time, k);
  stayPos = spot ? spot->handle() : pm::Handle<pm::Node>();
  father = pm::Handle<FarmForFish>::From(pond);
}

void FarmItemForFish::FixedUpdate() {
  float dt = pm::Time::fixedDeltaTime();
  if (isReady) {
    Swim(dt);
  } else {
    Wait(dt);
  }
}

void FarmItemForFish::Wait(float dt) {
  ScaleTo(*node(), 0);
  FarmForFish* pond = father.get();
  // Without a pond or feed the timer pauses but keeps what it has counted.
  if (!pond || !pond->canEatFood()) return;
  eatTimer += dt;
  if (eatTimer > bornTime && pond->canEatFood()) {
    pond->EatOne();
    eatTimer = 0;
    isReady = true;
  }
}

void FarmItemForFish::Swim(float dt) {
  ScaleTo(*node(), 1);
  CountDownAngle(dt);
  Walk(MaxSpeed, dt);
  TurnToTarget();
  LookAhead(false);
  float d = 0;
  pm::Vector3 avatar;
  if (AvatarDistance(d, avatar) && d < kFleeDistance) RunAway(avatar);
}

Goods* FarmItemForFish::TakeOne() {
  if (!isReady) return nullptr;
  // The item is made before any state changes, so a failed MakeItem leaves the fish ready to be
  // taken later.
  Goods* item = MakeItem(kind, *node());
  if (!item) return nullptr;
  isReady = false;
  Reset();
  return item;
}

void FarmItemForFish::OnTriggerExit(pm::Collider* other) {
  if (LeftPen(other)) Reset();
}

void FarmItemForFish::Reset() { Respawn(stayPos.get(), father.get()); }
