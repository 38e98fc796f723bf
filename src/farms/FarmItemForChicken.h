#pragma once
#include "farms/Chicken.h"

// A chicken of a pen that must be fed: while growing it walks to its own
// eating spot at the tray whenever the tray holds feed, pecks there for its
// farm's BornTime, eats the newest feed item and is ready (big). Taken, or
// out of its pen, it is back at its eating spot 0.1 s later, small.
class FarmItemForChicken : public Chicken {
 public:
  static constexpr float kAtSpot = 0.1f;  // units from the eating spot that count as there

  pm::Handle<pm::Node> eatPos;
  pm::Handle<FarmForChicken> father;  // the pen

  void SetState_Chicken(float bornTime, AllGoodsKind kind, pm::Node* eatPos, FarmForChicken* father) override;
  Goods* TakeOne() override;
  void FixedUpdate() override;
  void OnTriggerExit(pm::Collider* other) override;

 private:
  // The feeding step; true when the chicken stands pecking (the step ends there).
  bool Feed(float dt);
  void Reset();
};
