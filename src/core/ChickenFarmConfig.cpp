/*
 * Reads a chicken pen level; the base cast selects the FarmConfig overload, without which the call
 * would recurse.
 */
#include "core/ChickenFarmConfig.h"

#include "core/JsonReader.h"

void ReadFields(JsonReader& r, ChickenFarmConfig& d) {
  ReadFields(r, static_cast<FarmConfig&>(d));
  r.Core("rawGoodNum", d.rawGoodNum);
}
