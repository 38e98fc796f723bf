/*
 * Reads a cow pasture level, shared farm fields first; the base cast prevents endless recursion.
 */
#include "core/CowFarmConfig.h"

#include "core/JsonReader.h"

void ReadFields(JsonReader& r, CowFarmConfig& d) {
  ReadFields(r, static_cast<FarmConfig&>(d));
  r.Core("rawGoodNum", d.rawGoodNum);
}
