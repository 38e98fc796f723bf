#pragma once
#include "core/FarmConfig.h"

// One cow pasture level; rawGoodNum is how many feed items the farm accepts.
class CowFarmConfig : public FarmConfig {
 public:
  int rawGoodNum = 0;
};

void ReadFields(JsonReader& r, CowFarmConfig& d);
