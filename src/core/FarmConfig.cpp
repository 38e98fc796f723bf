/*
 * Fills one farm level from the JSON keys named below.
 */
#include "core/FarmConfig.h"

#include "core/JsonReader.h"

void ReadFields(JsonReader& r, FarmConfig& d) {
  r.Core("canUseNum", d.canUseNum);
  r.Core("BornTime", d.BornTime);
  r.Core("upPay", d.upPay);
}
