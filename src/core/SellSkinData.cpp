/*
 * Converts the shop offer to and from JSON; a record that fails the strict reading throws
 * std::invalid_argument naming SellSkinData.
 */
#include "core/SellSkinData.h"

#include "core/RecordJson.h"

void ReadFields(JsonReader& r, SellSkinData& d) {
  r.Opt("timer", d.timer);
  r.Opt("allSkinID", d.allSkinID);
}

void to_json(nlohmann::json& j, const SellSkinData& d) { j = {{"timer", d.timer}, {"allSkinID", d.allSkinID}}; }

void from_json(const nlohmann::json& j, SellSkinData& d) { FromJsonStrict(j, d, "SellSkinData"); }
