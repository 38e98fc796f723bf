/*
 * Reads and writes three wheel fields by name; all are optional, so an absent one keeps the value
 * it had.
 */
#include "core/LuckData.h"

#include "core/RecordJson.h"

void ReadFields(JsonReader& r, LuckData& d) {
  r.Opt("FreeNum", d.FreeNum);
  r.Opt("AllLuckIndex", d.AllLuckIndex);
  r.Opt("day", d.day);
}

void to_json(nlohmann::json& j, const LuckData& d) {
  j = {{"FreeNum", d.FreeNum}, {"AllLuckIndex", d.AllLuckIndex}, {"day", d.day}};
}

void from_json(const nlohmann::json& j, LuckData& d) { FromJsonStrict(j, d, "LuckData"); }
