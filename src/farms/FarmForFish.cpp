/*
 * Gives fish i its growth time, its yield, spot i and the pond once the level is loaded; a fish
 * beyond the spot list gets null.
 */
#include "farms/FarmForFish.h"

#include "farms/FarmItem.h"
#include "platform/engine/Prefab.h"

void FarmForFish::Deserialize(pm::PrefabReader& r) {
  FedFarm::Deserialize(r);
  CheckSpots(r, "allEatPos");
  r.NodeRefList("allEatPos", allEatPos);
}

void FarmForFish::SetState() {
  FedFarm::SetState();
  ForEachProducer([this](FarmItem& fish, size_t i) {
    fish.SetState_Fish(config.BornTime, OutKind, i < allEatPos.size() ? allEatPos[i].get() : nullptr, this);
  });
}
