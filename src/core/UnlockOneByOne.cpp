/*
 * Reads one pad of the sequence; kind and index are both core fields.
 */
#include "core/UnlockOneByOne.h"

void ReadFields(JsonReader& r, UnlockOneByOne& d) {
  r.Core("kind", d.kind);
  r.Core("index", d.index);
}
