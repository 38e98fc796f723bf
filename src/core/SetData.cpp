/*
 * Converts the player's settings to and from JSON, writing all three flags; a failed strict
 * reading throws std::invalid_argument naming SetData.
 */
#include "core/SetData.h"

#include "core/JsonReader.h"
#include "core/RecordJson.h"

void ReadFields(JsonReader& r, SetData& d) {
  r.Opt("music", d.music);
  r.Opt("shake", d.shake);
  r.Opt("joy", d.joy);
}

void to_json(nlohmann::json& j, const SetData& d) { j = {{"music", d.music}, {"shake", d.shake}, {"joy", d.joy}}; }

void from_json(const nlohmann::json& j, SetData& d) { FromJsonStrict(j, d, "SetData"); }
