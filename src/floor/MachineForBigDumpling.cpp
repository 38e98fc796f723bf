/*
 * Cooks in a chain of timed steps, where the end of one movement or delay starts the next:
 * DealGoods, Feed, Knead, Steam, Serve. The cooking time is read once in DealGoods and handed
 * along, a third going to Feed and two thirds to the steaming. One dumpling model is reused for
 * every cycle: Knead shows it and Serve hides it again.
 */
#include "floor/MachineForBigDumpling.h"

#include "core/NodeDisplay.h"
#include "platform/anim/Animation.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/render/ParticleSystem.h"

void MachineForBigDumpling::Deserialize(pm::PrefabReader& r) {
  PathMachine::Deserialize(r);
  r.Ref("bigDumplingAni", bigDumplingAni);
  r.Ref("smokeEff", smokeEff);
}

void MachineForBigDumpling::DealGoods(Goods* target) {
  float d = config.dealTime;
  if (pm::Animation* a = bigDumplingAni.get()) NodeDisplay::Show(a->node(), false);
  Halt(target);
  Then(pm::DOJump(target->node(), At(startPos), kJumpHeight, 1, kToStartTime), this, target->node(),
       [d](MachineForBigDumpling& m, pm::Node& raw) { m.Feed(raw, d); });
}

void MachineForBigDumpling::Feed(pm::Node& raw, float d) {
  StartItem(GoodsOf(raw));
  Then(pm::DOMove(&raw, At(changePos), d / 3).SetEase(pm::Ease::Linear), this, &raw,
       [d](MachineForBigDumpling& m, pm::Node& item) { m.Knead(item, d); });
}

void MachineForBigDumpling::Knead(pm::Node& raw, float d) {
  Consume(&raw);
  pm::Animation* a = bigDumplingAni.get();
  // Without a model this waits as long as the move and the steaming would have taken, so the cycle
  // keeps its length: with d = 3 that is kStageTime + 2 s.
  if (!a) {
    After(kStageTime + d * 2 / 3, [me = pm::Handle<MachineForBigDumpling>::From(this)] {
      if (auto* m = me.get()) m->Serve();
    });
    return;
  }
  pm::Node* dumpling = a->node();
  dumpling->SetPosition(At(changePos));
  NodeDisplay::Show(dumpling, true);
  Then(pm::DOMove(dumpling, At(endPos), kStageTime), this, dumpling,
       [d](MachineForBigDumpling& m, pm::Node&) { m.Steam(d); });
}

void MachineForBigDumpling::Steam(float d) {
  if (auto* smoke = smokeEff.get()) smoke->Play();
  if (auto* a = bigDumplingAni.get()) a->Play();
  After(d * 2 / 3, [me = pm::Handle<MachineForBigDumpling>::From(this)] {
    if (auto* m = me.get()) m->Serve();
  });
}

void MachineForBigDumpling::Serve() {
  if (auto* smoke = smokeEff.get()) smoke->Stop();
  if (auto* a = bigDumplingAni.get()) {
    a->Stop();
    NodeDisplay::Show(a->node(), false);
  }
  // The dish is made at the spot where the model has just been hidden.
  FlyToSlot(MakeDish(At(endPos)), kJumpHeight, kStageTime);
}
