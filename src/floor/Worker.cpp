/*
 * Chooses what the worker walks to and when to give that choice up. DealTargetPos runs a pick-up
 * search with empty hands and a delivery search otherwise, and keeps the target's FarmItem, if it
 * has one, in targetItem_ for CheckTarget to watch. The pick-up search has WantedKinds rebuild
 * wanted_, then offers only sources of those kinds. Both searches fill candidates_ and leave the
 * pick to Rotate.
 */
#include "floor/Worker.h"

#include <algorithm>

#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "core/MapLevelData.h"
#include "farms/FarmForCow.h"
#include "farms/FarmItem.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "floor/Truck.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"

void Worker::Deserialize(pm::PrefabReader& r) {
  Staff::Deserialize(r);
  r.Get("WorkerIndex", WorkerIndex);
}

MapData& Worker::SavedState(MapLevelData& level) const { return level.worker; }

namespace {
const std::vector<WorkerConfig>& Levels() {
  static const std::vector<WorkerConfig> none;
  GameSet& g = GameSet::Instance();
  return g.matter ? g.matter->allWorkerConfig : none;
}
}  // namespace

int Worker::LevelCount() const { return static_cast<int>(Levels().size()); }
const PeopleConfig* Worker::LevelConfig(int level) const { return Entry(Levels(), level); }

const char* Worker::LabelTerm() const { return GameTerms::upWorker; }

// ---------------------------------------------------------------- walking

pm::Vector3 Worker::WalkPoint(const pm::Node& target) const {
  pm::Vector3 t = target.position();
  return {t.x, 0, t.z};
}

// Both points are flattened to height 0, so a raised target can still be reached: a worker at (2,
// 0, 3.05) has arrived at a target at (2, 0.8, 3), being 0.05 away on the floor.
bool Worker::Arrived(const pm::Node& target) const {
  pm::Vector3 at = node()->position();
  at.y = 0;
  return pm::Vec::Distance(at, WalkPoint(target)) <= kArriveWithin;
}

void Worker::CheckTarget() {
  if (!targetPos) return;
  FarmItem* item = targetItem_.get();
  // Null when the target has no FarmItem of its own; there is no ripeness to watch then, and the
  // target is kept.
  if (!item) return;
  if (!item->isReady || static_cast<int>(takingGoods.size()) >= config.takeMax) {
    targetPos = {};
    targetItem_ = {};
  }
}

// ---------------------------------------------------------------- choosing

pm::Node* Worker::DealTargetPos() {
  pm::Node* t = takingGoods.empty() ? FindTargetGood() : FindTargetMachine();
  FarmItem* item = t ? t->GetComponent<FarmItem>() : nullptr;
  // Written on every choice, null included; a producer left from an earlier trip could make
  // CheckTarget drop the new target.
  targetItem_ = pm::Handle<FarmItem>::From(item);
  return t;
}

void Worker::WantedKinds(Map& map) {
  wanted_.clear();
  MapLevelData& L = GameSet::Instance().nowLevelData();
  size_t n = std::min(map.machines.size(), static_cast<size_t>(kFedMachines));
  for (size_t i = 0; i < n; ++i) {
    Machine* m = map.machines[i].get();
    const MapData* rec = L.MachineRecord(static_cast<int>(i));
    if (m && rec && rec->isUnlock && m->canGiveGood()) wanted_.push_back(m->rawKind);
  }
  // Feed is wanted whether or not the tray has room.
  for (auto& h : map.farms)
    if (auto* fed = dynamic_cast<FedFarm*>(h.get()); fed && !Wanted(fed->RawKind)) wanted_.push_back(fed->RawKind);
}

bool Worker::Wanted(AllGoodsKind kind) const {
  return std::find(wanted_.begin(), wanted_.end(), kind) != wanted_.end();
}

pm::Node* Worker::ReadyProducer(const Farm& farm) {
  ready_.clear();
  // Only the first canUseNum places count: with 6 goods and canUseNum 4, indices 4 and 5 are
  // skipped even when ready.
  for (size_t i = 0; i < farm.allGoods.size() && static_cast<int>(i) < farm.config.canUseNum; ++i)
    if (FarmItem* item = farm.allGoods[i].get(); item && item->isReady) ready_.push_back(item);
  if (ready_.empty()) return nullptr;
  return ready_[static_cast<size_t>(pm::Random::Range(0, static_cast<int>(ready_.size())))]->node();
}

pm::Node* Worker::FindTargetGood() {
  Map* map = MapNow();
  if (!map || !GameSet::Instance().isLoad) return nullptr;
  // Has to come before the Wanted calls below, which read the list it rebuilds.
  WantedKinds(*map);
  candidates_.clear();
  if (Truck* t = map->truck.get(); t && t->AIPos && Wanted(t->outKind)) candidates_.push_back(t->AIPos.get());
  for (auto& h : map->farms) {
    Farm* f = h.get();
    if (!f || !Wanted(f->OutKind)) continue;
    // A farm offers one producer at most, but a cow farm's tray is a candidate of its own, so such
    // a farm can appear twice.
    if (pm::Node* producer = ReadyProducer(*f)) candidates_.push_back(producer);
    if (auto* cows = dynamic_cast<FarmForCow*>(f); cows && cows->canTakeGood() && cows->AIOutGoodPos)
      candidates_.push_back(cows->AIOutGoodPos.get());
  }
  return Rotate(candidates_, GoodPosIndex);
}

pm::Node* Worker::FindTargetMachine() {
  Map* map = MapNow();
  if (!map || !GameSet::Instance().isLoad) return nullptr;
  MapLevelData& L = GameSet::Instance().nowLevelData();
  candidates_.clear();
  size_t n = std::min(map->machines.size(), static_cast<size_t>(kFedMachines));
  for (size_t i = 0; i < n; ++i) {
    Machine* m = map->machines[i].get();
    const MapData* rec = L.MachineRecord(static_cast<int>(i));
    if (m && rec && rec->isUnlock && m->canGiveGood() && Holds(m->rawKind) && m->AIGoodPos)
      candidates_.push_back(m->AIGoodPos.get());
  }
  // Here a tray needs room, which WantedKinds does not ask, so a worker carrying only feed gets
  // null until some tray has space.
  for (auto& h : map->farms)
    if (auto* fed = dynamic_cast<FedFarm*>(h.get()); fed && fed->canGiveGood() && Holds(fed->RawKind) && fed->AIGoodPos)
      candidates_.push_back(fed->AIGoodPos.get());
  return Rotate(candidates_, MachineIndex);
}
