#pragma once
#include "core/GameEnums.h"
#include "platform/engine/Component.h"

namespace pm {
class Node;
}
class FarmForChicken;
class FarmForCow;
class FarmForFish;
class Goods;

// One producer of a farm (a crop or an animal). Its object carries a trigger
// volume tagged "Farm": a carrier walking into it while it isReady takes it
// (TakeOne), which hands out a fresh carried item and sends the producer back
// to growing. Each kind of farm hands its producers their parameters through
// the set-up operation of its kind; the others do nothing here.
class FarmItem : public pm::Component {
 public:
  bool isReady = true;                      // can be taken now
  AllGoodsKind kind = AllGoodsKind::wheat;  // what it yields: its farm's OutKind

  virtual void SetState_Wheat(float bornTime, AllGoodsKind kind) {}
  virtual void SetState_Chicken(float bornTime, AllGoodsKind kind, pm::Node* eatPos, FarmForChicken* father) {}
  virtual void SetState_Fish(float bornTime, AllGoodsKind kind, pm::Node* stayPos, FarmForFish* father) {}
  virtual void SetState_Cow(float bornTime, AllGoodsKind kind, FarmForCow* father) {}
  virtual void SetState_AutoChicken(float bornTime, AllGoodsKind kind) {}
  // Hands out the ripe item (made from the goods catalogue at the producer's
  // position); null when there is none. Cows are never taken.
  virtual Goods* TakeOne() { return nullptr; }

 protected:
  // The carried item of `kind` made at `at`; null (logged) without a template.
  static Goods* MakeItem(AllGoodsKind kind, const pm::Node& at);
  // Sets the node's scale unless it already has it (every step would
  // otherwise re-upload the model).
  static void ScaleTo(pm::Node& n, float scale);
};
