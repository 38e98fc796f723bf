#pragma once
#include "core/FarmConfig.h"

// One fish pond level; rawGoodNum is how many feed items the farm accepts.
class FishFarmConfig : public FarmConfig {
 public:
  int rawGoodNum = 0;
};

void ReadFields(JsonReader& r, FishFarmConfig& d);
