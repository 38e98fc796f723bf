#pragma once
#include "farms/FarmItem.h"

// A crop of a field or grove: ripe until harvested, then invisible for its
// farm's BornTime, then it pops up again.
class FarmItemForWheat : public FarmItem {
 public:
  static constexpr float kPopTime = 0.5f;

  float timer = 0;     // seconds of regrowth left
  float bornTime = 0;  // regrowth time

  // Ripe again on the next step (harvested crops included).
  void SetState_Wheat(float bornTime, AllGoodsKind kind) override;
  Goods* TakeOne() override;
  void FixedUpdate() override;
};
