/*
 * Reads the shared farm fields, then the pond's own one.
 */
#include "core/FishFarmConfig.h"

#include "core/JsonReader.h"

void ReadFields(JsonReader& r, FishFarmConfig& d) {
  ReadFields(r, static_cast<FarmConfig&>(d));
  r.Core("rawGoodNum", d.rawGoodNum);
}
