#pragma once

class JsonReader;

// One farm level: producing animals or crops, seconds until one is ready
// again, and the upgrade price. For cow farms canUseNum also caps the milk.
class FarmConfig {
 public:
  int canUseNum = 0;
  float BornTime = 1;
  int upPay = 0;
};

void ReadFields(JsonReader& r, FarmConfig& d);
