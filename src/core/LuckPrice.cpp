/*
 * Reads one prize entry; none of its three fields may be absent.
 */
#include "core/LuckPrice.h"

void ReadFields(JsonReader& r, LuckPrice& d) {
  r.Core("kind", d.kind);
  r.Core("value", d.value);
  r.Core("pr", d.pr);
}
