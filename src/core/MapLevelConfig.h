#pragma once
#include "core/PrefabRef.h"
#include "core/UnlockData.h"
#include "core/UnlockOneByOneConfig.h"

// One map level of the configuration asset.
class MapLevelConfig {
 public:
  PrefabRef map;
  int needCoin = 0;       // price of the next map (replaced online)
  int giveCoin = 0;       // coins in the starting coin pile
  UnlockData unlockData;  // pad prices
  UnlockOneByOneConfig unlockConfig;
  int addCoinNum = 0;     // coin-gift pickups per scene start
  int doubleCoinNum = 0;  // timed-boost pickups per scene start
  int moreTakeNum = 0;    // carry-more pickups per scene start
  int MaxNPC = 4;         // a party has 1 to MaxNPC - 1 customers
};

void ReadFields(JsonReader& r, MapLevelConfig& d);
