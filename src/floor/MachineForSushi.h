#pragma once
// MachineForSushi: the sushi counter. The fish rides the belt to the knife,
// becomes sushi there and rides on to the end of the counter.
#include "floor/PathMachine.h"

class MachineForSushi : public PathMachine {
 public:
  static constexpr float kOtherAniTime = 1.0f;

  void Init() override { otherAniTime = kOtherAniTime; }
  // 0.5 s to the belt; dealTime/2 to the knife as fish and dealTime/2 on as
  // sushi; the dish's 0.5 s jump onto the stack.
  void DealGoods(Goods* target) override;

 private:
  void Ride(pm::Node& raw, float dealTime);
  void Cut(pm::Node& raw, float dealTime);
};
