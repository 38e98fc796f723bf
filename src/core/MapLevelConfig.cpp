/*
 * Reads one map level's settings; every field must be present except MaxNPC, which stays at 4 in a
 * new record.
 */
#include "core/MapLevelConfig.h"

void ReadFields(JsonReader& r, MapLevelConfig& d) {
  r.Core("map", d.map);
  r.Core("needCoin", d.needCoin);
  r.Core("giveCoin", d.giveCoin);
  r.Core("unlockData", d.unlockData);
  r.Core("unlockConfig", d.unlockConfig);
  r.Core("addCoinNum", d.addCoinNum);
  r.Core("doubleCoinNum", d.doubleCoinNum);
  r.Core("moreTakeNum", d.moreTakeNum);
  r.Opt("MaxNPC", d.MaxNPC);
}
