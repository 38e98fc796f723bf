#pragma once

class JsonReader;

// One cooking machine level.
class MachineConfig {
 public:
  float dealTime = 1;     // seconds to cook one item
  float goodsMax = 0;     // raw items the machine accepts
  float outGoodsMax = 0;  // finished items it holds
  int upPay = 0;
};

void ReadFields(JsonReader& r, MachineConfig& d);
