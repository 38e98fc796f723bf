/*
 * Carries goods along in two equal halves of the cooking time, raw in Ride and finished in Cut,
 * which swaps them at changePos.
 */
#include "floor/MachineForSushi.h"

#include "platform/engine/Node.h"

void MachineForSushi::DealGoods(Goods* target) { ToStart(this, target, &MachineForSushi::Ride); }

void MachineForSushi::Ride(pm::Node& raw, float d) {
  StartItem(GoodsOf(raw));
  Then(pm::DOMove(&raw, At(changePos), d * 0.5f).SetEase(pm::Ease::Linear), this, &raw,
       [d](MachineForSushi& m, pm::Node& item) { m.Cut(item, d); });
}

void MachineForSushi::Cut(pm::Node& raw, float d) {
  Consume(&raw);
  Goods* dish = MakeDish(At(changePos));
  // With no dish there is nothing to move, so the null goes straight to FlyToSlot, the call that
  // also ends the normal route.
  if (!dish) {
    FlyToSlot(nullptr, kJumpHeight, kStageTime);
    return;
  }
  Then(pm::DOMove(dish->node(), At(endPos), d * 0.5f).SetEase(pm::Ease::Linear), this, dish->node(),
       [](MachineForSushi& m, pm::Node& sushi) { m.FlyToSlot(GoodsOf(sushi), kJumpHeight, kStageTime); });
}
