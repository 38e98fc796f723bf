/*
 * Reads one avatar level: the shared fields first, then the wheel flag.
 */
#include "core/PlayerConfig.h"

#include "core/JsonReader.h"

void ReadFields(JsonReader& r, PlayerConfig& d) {
  // The cast selects the base overload; without it this function would call itself.
  ReadFields(r, static_cast<PeopleConfig&>(d));
  r.Core("haveWheel", d.haveWheel);
}
