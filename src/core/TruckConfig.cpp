/*
 * Reads the four fields of a truck level, each as a core field.
 */
#include "core/TruckConfig.h"

#include "core/JsonReader.h"

void ReadFields(JsonReader& r, TruckConfig& d) {
  r.Core("speed", d.speed);
  r.Core("goodMax", d.goodMax);
  r.Core("goodOutMax", d.goodOutMax);
  r.Core("upPay", d.upPay);
}
