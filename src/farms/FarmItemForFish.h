#pragma once
#include "farms/FarmAnimal.h"

// A fish of a pond: invisible until it has eaten one feed item (after its
// farm's BornTime with feed in the tray), then it swims, turns from the
// pond's rim and flees from the avatar within 5 units. Taken, or out of the
// pond, it is back at its spot 0.1 s later, unseen until it eats again.
class FarmItemForFish : public FarmAnimal {
 public:
  static constexpr float kFleeDistance = 5.0f;

  pm::Handle<pm::Node> stayPos;  // where it comes back
  pm::Handle<FarmForFish> father;
  float idleStateTimer = 3;

  void SetState_Fish(float bornTime, AllGoodsKind kind, pm::Node* stayPos, FarmForFish* father) override;
  Goods* TakeOne() override;
  void FixedUpdate() override;
  void OnTriggerExit(pm::Collider* other) override;

 private:
  void Wait(float dt);
  void Swim(float dt);
  void Reset();
};
