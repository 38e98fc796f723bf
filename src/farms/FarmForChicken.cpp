/*
 * Gives each chicken of a fed pen its growth time, yield, eating spot and pen once the level is
 * loaded.
 */
#include "farms/FarmForChicken.h"

#include "core/GameSet.h"
#include "core/NodeDisplay.h"
#include "farms/FarmItem.h"
#include "platform/engine/Prefab.h"

void FarmForChicken::Deserialize(pm::PrefabReader& r) {
  FedFarm::Deserialize(r);
  CheckSpots(r, "allEatPos");
  r.NodeRefList("allEatPos", allEatPos);
  r.NodeRef("allNeedHideNode", allNeedHideNode);
}

void FarmForChicken::SetState() {
  FedFarm::SetState();
  ForEachProducer([this](FarmItem& chicken, size_t i) {
    // Spots pair with chickens by index: with 4 spots, chicken 4 gets null and cannot feed.
    chicken.SetState_Chicken(config.BornTime, OutKind, i < allEatPos.size() ? allEatPos[i].get() : nullptr, this);
  });
}

void FarmForChicken::SetCanGive(bool can) { NodeDisplay::Show(allNeedHideNode.get(), can); }

void FarmForChicken::AfterEat() {
  GameSet& g = GameSet::Instance();
  if (g.Teach_CheckenReady) g.Teach_CheckenReady();
}
