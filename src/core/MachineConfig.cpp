/*
 * Reads one machine level; a missing field is a problem, upPay included.
 */
#include "core/MachineConfig.h"

#include "core/JsonReader.h"

void ReadFields(JsonReader& r, MachineConfig& d) {
  r.Core("dealTime", d.dealTime);
  r.Core("goodsMax", d.goodsMax);
  r.Core("outGoodsMax", d.outGoodsMax);
  r.Core("upPay", d.upPay);
}
