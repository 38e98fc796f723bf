/*
 * Converts a skin's ownership to and from JSON: the writer emits all three fields, while the
 * reader takes adNum as optional.
 */
#include "core/SkinData.h"

#include "core/RecordJson.h"

void ReadFields(JsonReader& r, SkinData& d) {
  r.Core("id", d.id);
  r.Core("isHave", d.isHave);
  r.Opt("adNum", d.adNum);
}

void to_json(nlohmann::json& j, const SkinData& d) { j = {{"id", d.id}, {"isHave", d.isHave}, {"adNum", d.adNum}}; }

void from_json(const nlohmann::json& j, SkinData& d) { FromJsonStrict(j, d, "SkinData"); }
