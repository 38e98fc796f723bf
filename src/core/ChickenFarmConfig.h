#pragma once
#include "core/FarmConfig.h"

// One chicken pen level; rawGoodNum is how many feed items the farm accepts.
class ChickenFarmConfig : public FarmConfig {
 public:
  int rawGoodNum = 0;
};

void ReadFields(JsonReader& r, ChickenFarmConfig& d);
