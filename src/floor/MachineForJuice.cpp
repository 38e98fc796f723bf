/*
 * Turns one item into a glass of juice by scaling a single jug node up and down, in the order
 * DealGoods, Fill, Pour. Filling, emptying and the glass's slide take a third of the cooking time
 * each.
 */
#include "floor/MachineForJuice.h"

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"

void MachineForJuice::Deserialize(pm::PrefabReader& r) {
  PathMachine::Deserialize(r);
  r.NodeRef("juiceScale", juiceScale);
}

void MachineForJuice::DealGoods(Goods* target) { ToStart(this, target, &MachineForJuice::Fill); }

void MachineForJuice::SetLevel(float height) {
  if (pm::Node* jug = juiceScale.get()) jug->SetLocalScale({1, height, 1});
}

void MachineForJuice::Fill(pm::Node& raw, float d) {
  StartItem(GoodsOf(raw));
  // Emptied first, so the growth to full height starts from 0.
  SetLevel(0);
  Consume(&raw);
  pm::Node* jug = juiceScale.get();
  if (!jug) {
    Pour(d);
    return;
  }
  Then(pm::DOScale(jug, pm::Vector3(1), d / 3).SetEase(pm::Ease::Linear), this, jug,
       [d](MachineForJuice& m, pm::Node&) { m.Pour(d); });
}

void MachineForJuice::Pour(float d) {
  Goods* dish = MakeDish(At(changePos));
  pm::Node* jug = juiceScale.get();
  // Nothing waits on this tween: the slide below has its own delay of d / 3, so it starts just as
  // the jug runs dry.
  if (jug) pm::DOScale(jug, pm::Vector3(1, 0, 1), d / 3).SetEase(pm::Ease::Linear);
  if (!dish) {
    FlyToSlot(nullptr, kServeJumpHeight, kStageTime);
    return;
  }
  // The glass waits under the spout while the jug empties, then slides out.
  auto slide = pm::DOMove(dish->node(), At(endPos), d / 3).SetDelay(d / 3);
  Then(slide, this, dish->node(),
       [](MachineForJuice& m, pm::Node& glass) { m.FlyToSlot(GoodsOf(glass), kServeJumpHeight, kStageTime, true); });
}
