#pragma once
#include "farms/FarmItem.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pm {
class Animator;
}

// A cow of a pasture: never taken. While the tray holds feed and fewer than
// canUseNum bottles wait, it eats one feed item every BornTime seconds, and
// each one becomes a bottle of milk on the farm's milk tray.
class FarmItemForCow : public FarmItem {
 public:
  pm::Handle<pm::Animator> ani;  // "Eat" while it eats
  pm::Quaternion TargetRot{1, 0, 0, 0};
  pm::Handle<FarmForCow> father;
  float bornTime = 0;  // seconds per milk
  float eatTimer = 0;
  float idleStateTimer = 3;

  FarmItemForCow() { isReady = false; }
  void SetState_Cow(float bornTime, AllGoodsKind kind, FarmForCow* father) override;
  void Start() override;
  void FixedUpdate() override;
  void Deserialize(pm::PrefabReader& r) override;
};
