/*
 * Hands each free-range chicken its growth time and yield once the level is loaded.
 */
#include "farms/FarmForAutoChicken.h"

#include "farms/FarmItem.h"

void FarmForAutoChicken::SetState() {
  Farm::SetState();
  ForEachProducer([this](FarmItem& chicken, size_t) { chicken.SetState_AutoChicken(config.BornTime, OutKind); });
}
