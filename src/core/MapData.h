#pragma once
#include <nlohmann/json.hpp>

class JsonReader;

// The saved state of one station (or of the avatar): its upgrade level (an
// index into the station's configuration list), whether it is open, and the
// coins paid so far towards the next upgrade.
class MapData {
 public:
  int level = 0;
  bool isUnlock = false;
  int pay = 0;
};

void ReadFields(JsonReader& r, MapData& d);
void to_json(nlohmann::json& j, const MapData& d);
void from_json(const nlohmann::json& j, MapData& d);
