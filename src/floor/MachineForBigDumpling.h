#pragma once
// MachineForBigDumpling: the steamer. The wheat hops into the hopper, a
// dumpling comes out into the basket and steams under the lid, and the
// finished dumpling jumps onto the stack.
#include "floor/PathMachine.h"

namespace pm {
class Animation;
class ParticleSystem;
}  // namespace pm

class MachineForBigDumpling : public PathMachine {
 public:
  static constexpr float kOtherAniTime = 1.5f;

  pm::Handle<pm::Animation> bigDumplingAni;  // the dumpling model that steams
  pm::Handle<pm::ParticleSystem> smokeEff;

  void Init() override { otherAniTime = kOtherAniTime; }
  // A 0.5 s hop to the hopper; dealTime/3 into the machine; the steaming
  // dumpling's 0.5 s move into the basket and dealTime*2/3 of steam; the
  // dish's 0.5 s jump onto the stack.
  void DealGoods(Goods* target) override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  void Feed(pm::Node& raw, float dealTime);
  void Knead(pm::Node& raw, float dealTime);
  void Steam(float dealTime);
  void Serve();
};
