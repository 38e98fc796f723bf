/*
 * Reads the level fields shared by characters; PlayerConfig's reader builds on it.
 */
#include "core/PeopleConfig.h"

#include "core/JsonReader.h"

void ReadFields(JsonReader& r, PeopleConfig& d) {
  r.Core("moveSpeed", d.moveSpeed);
  r.Core("takeMax", d.takeMax);
  r.Core("upPay", d.upPay);
  r.Core("aniSpeed", d.aniSpeed);
}
