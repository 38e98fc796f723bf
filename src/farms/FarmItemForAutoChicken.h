#pragma once
#include "farms/Chicken.h"

// A free-range chicken: it needs no feed, grows for its farm's BornTime
// while the avatar keeps away (growth pauses within 5 units), pecks where it
// stands now and then, and stays where it was caught, small. Out of its run
// it is back at its spawn point at once.
class FarmItemForAutoChicken : public Chicken {
 public:
  pm::Vector3 lastPos{0.0f};  // its spawn point

  // Ready on its first step without fleeing.
  void SetState_AutoChicken(float bornTime, AllGoodsKind kind) override;
  Goods* TakeOne() override;
  void FixedUpdate() override;
  void OnTriggerExit(pm::Collider* other) override;

 protected:
  bool PecksWhenIdle() const override { return true; }
};
