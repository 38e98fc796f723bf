/*
 * Keeps the feed tray of a farm as a stack, rawGoods, that is filled and emptied at its end.
 * GiveGoods registers an item at once and lets it fly in; on landing, SetAllGoodPos puts the whole
 * stack in order. EatOne removes the newest item and calls AfterEat, where each kind of farm adds
 * its own result. SetState must have run before canGiveGood accepts feed, since rawGoodNum starts
 * at 0.
 */
#include "farms/FedFarm.h"

#include <string>

#include "core/GameSet.h"
#include "core/Goods.h"
#include "core/NodeDisplay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Tween.h"
#include "platform/render/SpriteRenderer.h"

namespace {
// Seconds a feed item flies; 0.15 stands in while no matter is loaded.
float TakeTime() {
  GameSet& g = GameSet::Instance();
  return g.matter ? g.matter->takeTime : 0.15f;
}
}  // namespace

void FedFarm::Deserialize(pm::PrefabReader& r) {
  Farm::Deserialize(r);
  if (r.Has("farmKind") && !Matter::IsFedFarm(farmKind))
    r.Error("farmKind: " + EnumName(farmKind) +
            " has no feed tray (a fed farm is a Chicken_Farm, FishFarm or CowFarm)");
  std::string kind;
  if (r.Get("RawKind", kind) && !EnumFromName(kind, RawKind)) r.Error("RawKind: unknown goods kind \"" + kind + "\"");
  if (r.Has("rawPos") && r.Size("rawPos") == 0) r.Error("rawPos: the feed tray needs at least one slot");
  r.NodeRefList("rawPos", rawPos);
  r.NodeRef("rawNode", rawNode);
  r.NodeRef("AIGoodPos", AIGoodPos);
  r.Ref("rawHeadIma", rawHeadIma);
  r.Ref("goodNumLab", goodNumLab);
}

// Compares list sizes only when both keys are present: 4 spots for 5 producers is an error, 6 for
// 5 passes.
void FedFarm::CheckSpots(pm::PrefabReader& r, const char* key) {
  if (!r.Has(key) || !r.Has("allGoods")) return;
  size_t spots = r.Size(key), producers = r.Size("allGoods");
  if (spots < producers)
    r.Error(std::string(key) + ": " + std::to_string(spots) + " spots for " + std::to_string(producers) +
            " producers (each needs its own)");
}

void FedFarm::SetState() {
  Farm::SetState();
  GameSet& g = GameSet::Instance();
  if (!g.matter) return;
  // ConfigLevel rather than the saved level, so a level beyond the list still finds a capacity.
  rawGoodNum = g.matter->FarmRawGoodNum(farmKind, ConfigLevel());
  if (pm::SpriteRenderer* icon = rawHeadIma.get())
    if (const AllGoods* feed = g.matter->CheckGood(RawKind)) icon->SetSprite(feed->headIma.name);
}

void FedFarm::SetUIState() {
  Farm::SetUIState();
  NodeDisplay::SetText(goodNumLab.get(), std::to_string(rawGoods.size()) + "/" + std::to_string(rawGoodNum));
}

bool FedFarm::canGiveGood() const { return static_cast<int>(rawGoods.size()) < rawGoodNum; }

// Index 7 over 3 slots lies at slot 1 in row 2, so a rowHeight of 0.5 puts it 1.0 above baseY.
// Without slots each item is a row of its own over the fallback, which also avoids dividing by
// zero.
pm::Vector3 FedFarm::SlotPoint(const std::vector<pm::Handle<pm::Node>>& slots, size_t i, float baseY, float rowHeight,
                               const pm::Node* fallback) {
  size_t s = slots.size();
  const pm::Node* slot = s ? slots[i % s].get() : nullptr;
  if (!slot) slot = fallback;
  pm::Vector3 p = slot ? slot->position() : pm::Vector3(0.0f);
  size_t row = s ? i / s : i;
  return {p.x, baseY + rowHeight * static_cast<float>(row), p.z};
}

void FedFarm::GiveGoods(Goods* item) {
  if (!item) return;
  pm::Node* n = item->node();
  // Whatever moved it before (the carrier's stack) lets go.
  pm::DOTween::Kill(n);
  // Added before the target is worked out, so size() is this item's index plus one: with 4 slots
  // the fourth item flies to slot 0, 0.7 up, then settles in slot 3 at tray height.
  rawGoods.push_back(pm::Handle<Goods>::From(item));
  pm::Node* tray = rawNode.get();
  // The item flies to the slot after its own and settles back when it lands.
  pm::Vector3 to =
      SlotPoint(rawPos, rawGoods.size(), tray ? tray->position().y : n->position().y, kFlightRowHeight, tray);
  if (tray) n->SetParent(tray, true);
  float t = TakeTime();
  pm::DOLocalRotate(n, pm::Vector3(0.0f), t);
  // The farm may be gone when the flight ends, hence a handle instead of a bare this.
  pm::DOMove(n, to, t).OnComplete([me = pm::Handle<FedFarm>::From(this)] {
    if (FedFarm* f = me.get()) f->SetAllGoodPos();
  });
}

void FedFarm::SetAllGoodPos() {
  pm::Node* tray = rawNode.get();
  for (size_t i = 0; i < rawGoods.size(); ++i)
    if (Goods* g = rawGoods[i].get()) {
      pm::Node* n = g->node();
      n->SetPosition(SlotPoint(rawPos, i, tray ? tray->position().y : n->position().y, kRowHeight, tray));
      n->SetLocalRotation(pm::Quat::Identity());
    }
}

void FedFarm::EatOne() {
  if (rawGoods.empty()) return;
  Goods* g = rawGoods.back().get();
  // Removed before AfterEat, so that hook already sees the smaller tray.
  rawGoods.pop_back();
  if (g) pm::Destroy(g->node());
  AfterEat();
}

HandOver FedFarm::Spots() const {
  // Farm supplies the out point; only the in point is replaced, by the farm's own position if
  // AIGoodPos is unset.
  HandOver h = Farm::Spots();
  h.in = AIGoodPos ? AIGoodPos->position() : node()->position();
  return h;
}
