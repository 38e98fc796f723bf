#pragma once
// MachineForJuice: the juicer. The fruit drops into the jug, the jug fills
// and empties into a glass, and the glass slides out to the counter.
#include "floor/PathMachine.h"

class MachineForJuice : public PathMachine {
 public:
  static constexpr float kOtherAniTime = 1.0f;
  static constexpr float kServeJumpHeight = 1.0f;

  pm::Handle<pm::Node> juiceScale;  // its height shows the jug's juice level

  void Init() override { otherAniTime = kOtherAniTime; }
  // 0.5 s to the jug; the jug fills, empties and the glass slides out in a
  // third of dealTime each; the glass's 0.5 s hop onto the counter.
  void DealGoods(Goods* target) override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  void Fill(pm::Node& raw, float dealTime);
  void Pour(float dealTime);
  void SetLevel(float height);
};
