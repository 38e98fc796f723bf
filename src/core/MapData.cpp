/*
 * Reads and writes one station's saved state; level and isUnlock must be present, while an absent
 * pay keeps its default.
 */
#include "core/MapData.h"

#include "core/RecordJson.h"

void ReadFields(JsonReader& r, MapData& d) {
  r.Core("level", d.level);
  r.Core("isUnlock", d.isUnlock);
  r.Opt("pay", d.pay);
}

void to_json(nlohmann::json& j, const MapData& d) {
  j = {{"level", d.level}, {"isUnlock", d.isUnlock}, {"pay", d.pay}};
}

void from_json(const nlohmann::json& j, MapData& d) { FromJsonStrict(j, d, "MapData"); }
