/*
 * Turns eaten feed into bottles waiting on the milk tray. FedFarm::EatOne reaches OutOne through
 * AfterEat; OutOne makes a bottle and appends it to outGoods, and TakeOne hands bottles out from
 * that same end. The length of outGoods gives both the next free place and the answer of
 * canOutGood.
 */
#include "farms/FarmForCow.h"

#include "core/GameSet.h"
#include "core/Goods.h"
#include "farms/FarmItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Tween.h"

void FarmForCow::Deserialize(pm::PrefabReader& r) {
  FedFarm::Deserialize(r);
  if (r.Has("outPos") && r.Size("outPos") == 0) r.Error("outPos: the milk tray needs at least one slot");
  r.NodeRefList("outPos", outPos);
  r.NodeRef("outNode", outNode);
  r.NodeRef("AIOutGoodPos", AIOutGoodPos);
  r.NodeRef("MilkStartPos", MilkStartPos);
}

// The base goes first because it loads config, whose BornTime the cows are then given.
void FarmForCow::SetState() {
  FedFarm::SetState();
  ForEachProducer([this](FarmItem& cow, size_t) { cow.SetState_Cow(config.BornTime, OutKind, this); });
}

Goods* FarmForCow::TakeOne() {
  // Entries whose bottle no longer exists are dropped on the way, so null means the tray is empty.
  while (!outGoods.empty()) {
    Goods* g = outGoods.back().get();
    outGoods.pop_back();
    if (g) return g;
  }
  return nullptr;
}

void FarmForCow::OutOne() {
  GameSet& g = GameSet::Instance();
  const AllGoods* milk = g.matter ? g.matter->CheckGood(OutKind) : nullptr;
  pm::Node* tray = outNode.get();
  pm::Node* n = milk ? milk->body.Instantiate(tray) : nullptr;
  Goods* item = n ? n->GetComponent<Goods>() : nullptr;
  if (!item) {
    if (n) pm::Destroy(n);
    return;
  }
  if (pm::Node* start = MilkStartPos.get()) n->SetPosition(start->position());
  // Bottles are taken from the end, so a new one goes to the first free place.
  pm::Vector3 to = SlotPoint(outPos, outGoods.size(), 0, 1, tray);
  // Counted before it lands, so a bottle made meanwhile gets the next place: with 4 slots, index 5
  // goes over slot 1 at height 1.
  outGoods.push_back(pm::Handle<Goods>::From(item));
  pm::DOJump(n, to, kMilkJumpHeight, 1, kMilkJumpTime)
      .OnComplete([me = pm::Handle<FarmForCow>::From(this), h = n->handle()] {
        FarmForCow* f = me.get();
        pm::Node* bottle = h.get();
        if (!f || !bottle) return;
        if (pm::Node* t = f->outNode.get()) bottle->SetParent(t, true);
        f->SetAllGoodPos();
      });
}

HandOver FarmForCow::Spots() const {
  HandOver h;
  h.in = AIGoodPos ? AIGoodPos->position() : node()->position();
  if (AIOutGoodPos) h.out = AIOutGoodPos->position();
  return h;
}
