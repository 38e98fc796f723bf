#pragma once
// MachineForKFC: the fryer. The chicken slides into the oil, hops out onto
// the rack, sizzles, and comes out fried.
#include "floor/PathMachine.h"

namespace pm {
class ParticleSystem;
}

class MachineForKFC : public PathMachine {
 public:
  static constexpr float kOtherAniTime = 1.5f;

  pm::Handle<pm::ParticleSystem> effKFC;   // the splash when the item comes out
  pm::Handle<pm::ParticleSystem> effKFC2;  // the bubbling while it fries

  void Init() override { otherAniTime = kOtherAniTime; }
  // 0.5 s to the fryer; dealTime/2 through the oil; a 0.5 s hop onto the
  // rack; dealTime/2 sizzling; the dish's 0.5 s jump onto the stack.
  void DealGoods(Goods* target) override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  void Fry(pm::Node& raw, float dealTime);
  void Rest(pm::Node& raw, float dealTime);
  void Serve(pm::Node& raw);
};
