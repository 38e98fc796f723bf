/*
 * Reads one wheel entry's look; none of its four fields may be absent.
 */
#include "core/LuckKindConfig.h"

void ReadFields(JsonReader& r, LuckKindConfig& d) {
  r.Core("kind", d.kind);
  r.Core("head", d.head);
  r.Core("size", d.size);
  r.Core("tips", d.tips);
}
