/*
 * Plain values of one truck level, with the function that reads them.
 */
#pragma once

class JsonReader;

// One supply-truck level.
class TruckConfig {
 public:
  float speed = 1;
  int goodMax = 0;
  int goodOutMax = 0;
  int upPay = 0;
};

void ReadFields(JsonReader& r, TruckConfig& d);
