/*
 * Fills a goods catalogue entry from JSON keys that match the member names.
 */
#include "core/AllGoods.h"

void ReadFields(JsonReader& r, AllGoods& d) {
  r.Core("kind", d.kind);
  r.Core("body", d.body);
  r.Core("headIma", d.headIma);
  r.Core("sellNum", d.sellNum);
}
