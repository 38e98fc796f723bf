/*
 * Grows a chicken on a timer alone, without feed: fixed steps with canEat set fill eatTimer until
 * it passes bornTime, and leaving the run puts it back at lastPos.
 */
#include "farms/FarmItemForAutoChicken.h"

#include "core/NodeDisplay.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"

void FarmItemForAutoChicken::SetState_AutoChicken(float time, AllGoodsKind k) {
  Grow(time, k);
  // Starts full, so the first counted step passes it: 5 + 0.02 > 5.
  eatTimer = bornTime;
  lastPos = node()->position();
}

void FarmItemForAutoChicken::FixedUpdate() {
  float dt = pm::Time::fixedDeltaTime();
  CommonStep(dt);
  if (!canEat) {
    ani_Eat = false;
    return;
  }
  if (isReady) return;
  eatTimer += dt;
  if (eatTimer > bornTime) {
    eatTimer = 0;
    isReady = true;
  }
}

Goods* FarmItemForAutoChicken::TakeOne() { return TakeRipe(); }

void FarmItemForAutoChicken::OnTriggerExit(pm::Collider* other) {
  if (!LeftPen(other)) return;
  pm::Node* n = node();
  NodeDisplay::Show(n, false);
  n->SetPosition(lastPos);
  NodeDisplay::Show(n, true);
}
