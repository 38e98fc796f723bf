/*
 * Creates the carried item for a taken producer and sets node scales.
 */
#include "farms/FarmItem.h"

#include "core/GameSet.h"
#include "core/Goods.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

Goods* FarmItem::MakeItem(AllGoodsKind kind, const pm::Node& at) {
  GameSet& g = GameSet::Instance();
  const AllGoods* entry = g.matter ? g.matter->CheckGood(kind) : nullptr;
  pm::Node* n = entry ? entry->body.Instantiate() : nullptr;
  Goods* item = n ? n->GetComponent<Goods>() : nullptr;
  // Catches a missing catalogue, entry or instance as well as an instance without Goods; only the
  // last leaves a node to destroy.
  if (!item) {
    if (n) pm::Destroy(n);
    pm::Log::Error("FarmItem: no carried item of kind ", EnumName(kind), " (the producer gives nothing)");
    return nullptr;
  }
  n->SetPosition(at.position());
  return item;
}

void FarmItem::ScaleTo(pm::Node& n, float scale) {
  if (n.localScale() != pm::Vector3(scale)) n.SetLocalScale(pm::Vector3(scale));
}
