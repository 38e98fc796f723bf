/*
 * Hands each crop its growth time and yield after the level loads.
 */
#include "farms/FarmForWheat.h"

#include "farms/FarmItem.h"

void FarmForWheat::SetState() {
  Farm::SetState();
  ForEachProducer([this](FarmItem& crop, size_t) { crop.SetState_Wheat(config.BornTime, OutKind); });
}
