#pragma once
#include <nlohmann/json.hpp>

class JsonReader;

// The player's settings.
class SetData {
 public:
  bool music = true;  // background music (and sound effects) on
  bool shake = true;  // haptic feedback on
  bool joy = true;    // joystick graphics shown while touching
};

void ReadFields(JsonReader& r, SetData& d);
void to_json(nlohmann::json& j, const SetData& d);
void from_json(const nlohmann::json& j, SetData& d);
