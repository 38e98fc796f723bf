/*
 * Picks the waiter's next stop and tells when it has been reached. DealTargetPos goes by whether
 * takingGoods is empty: a machine to fetch from, or a desk to serve. It also leaves in `dis` the
 * arrival distance that Arrived compares with later. Both searches fill candidates_ and let Rotate
 * pick, each with a counter of its own.
 */
#include "floor/Waiter.h"

#include <algorithm>

#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "core/MapLevelData.h"
#include "floor/Desk.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"

void Waiter::Deserialize(pm::PrefabReader& r) {
  Staff::Deserialize(r);
  r.Get("WaiterIndex", WaiterIndex);
}

MapData& Waiter::SavedState(MapLevelData& level) const { return level.waiter; }

namespace {
// Callers get a reference, so the empty fallback is static and outlives the call; without `matter`
// LevelCount is 0.
const std::vector<WaiterConfig>& Levels() {
  static const std::vector<WaiterConfig> none;
  GameSet& g = GameSet::Instance();
  return g.matter ? g.matter->allWaiterConfig : none;
}
}  // namespace

int Waiter::LevelCount() const { return static_cast<int>(Levels().size()); }
const PeopleConfig* Waiter::LevelConfig(int level) const { return Entry(Levels(), level); }

const char* Waiter::LabelTerm() const { return GameTerms::upWaiter; }

bool Waiter::Arrived(const pm::Node& target) const {
  // The bin's spot may lie near the edge of its volume: stopping at a desk's
  // distance from it would leave the waiter outside, holding the dish for ever.
  Map* map = MapNow();
  float within = map && &target == map->throwAIPos.get() ? kMachineDistance : dis;
  return pm::Vec::Distance(node()->position(), target.position()) < within;
}

pm::Node* Waiter::DealTargetPos() {
  if (takingGoods.empty()) {
    pm::Node* machine = FindTargetMachine();
    // Set only when a target was found; a failed search leaves the earlier distance alone.
    if (machine) dis = kMachineDistance;
    return machine;
  }
  pm::Node* desk = FindTargetDesk();
  if (desk) dis = kDeskDistance;
  return desk;
}

pm::Node* Waiter::FindTargetMachine() {
  Map* map = MapNow();
  GameManagerHooks* door = GameManagerHooks::Current();
  if (!map || !door) return nullptr;
  const auto& orders = door->allOrder;
  candidates_.clear();
  for (auto& h : map->machines) {
    Machine* m = h.get();
    if (!m || !m->canTakeGood() || !m->AIOutGoodPos) continue;
    AllGoodsKind dish = m->outKind;
    // Only the kind is compared, not the number ordered, and a machine is added once however many
    // orders ask for its dish.
    if (std::any_of(orders.begin(), orders.end(), [dish](const OrderData& o) { return o.kind == dish; }))
      candidates_.push_back(m->AIOutGoodPos.get());
  }
  return Rotate(candidates_, MachineIndex);
}

bool Waiter::WantsSomethingCarried(const Desk& desk) const {
  auto lines = desk.Wanted();
  return std::any_of(lines.begin(), lines.end(), [this](const OrderData& o) { return Holds(o.kind); });
}

pm::Node* Waiter::FindTargetDesk() {
  Map* map = MapNow();
  if (!map || takingGoods.empty()) return nullptr;
  // The machine search uses this vector too, so its leftovers have to go first.
  candidates_.clear();
  for (auto& h : map->desks)
    if (Desk* d = h.get(); d && d->AIPos && WantsSomethingCarried(*d)) candidates_.push_back(d->AIPos.get());
  // Pushed after the plain desks: with two of them matching, the VIP desk is entry 2.
  if (Desk* vip = map->VIPDesk.get(); vip && vip->AIPos && WantsSomethingCarried(*vip))
    candidates_.push_back(vip->AIPos.get());
  return Rotate(candidates_, DeskIndex);
}
