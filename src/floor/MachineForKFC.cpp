/*
 * Fries one item in a chain of timed steps: Fry moves it through the oil, Rest hops it out and
 * waits, Serve swaps it for the dish. The oil and the wait take half the cooking time each, with
 * the hop on top.
 */
#include "floor/MachineForKFC.h"

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/render/ParticleSystem.h"

void MachineForKFC::Deserialize(pm::PrefabReader& r) {
  PathMachine::Deserialize(r);
  r.Ref("effKFC", effKFC);
  r.Ref("effKFC2", effKFC2);
}

void MachineForKFC::DealGoods(Goods* target) { ToStart(this, target, &MachineForKFC::Fry); }

void MachineForKFC::Fry(pm::Node& raw, float d) {
  // The bubbles run from here until Serve, so through the hop and the wait as well.
  if (auto* bubbles = effKFC2.get()) bubbles->Play();
  StartItem(GoodsOf(raw));
  Then(pm::DOMove(&raw, At(changePos), d * 0.5f).SetEase(pm::Ease::Linear), this, &raw,
       [d](MachineForKFC& m, pm::Node& item) { m.Rest(item, d); });
}

void MachineForKFC::Rest(pm::Node& raw, float d) {
  Then(pm::DOJump(&raw, At(endPos), kJumpHeight, 1, kStageTime), this, &raw, [d](MachineForKFC& m, pm::Node& item) {
    if (auto* splash = m.effKFC.get()) splash->Play();
    Later(d * 0.5f, &m, &item, [](MachineForKFC& mm, pm::Node& done) { mm.Serve(done); });
  });
}

void MachineForKFC::Serve(pm::Node& raw) {
  Consume(&raw);
  Goods* dish = MakeDish(At(endPos));
  if (auto* bubbles = effKFC2.get()) bubbles->Stop();
  FlyToSlot(dish, kJumpHeight, kStageTime);
}
