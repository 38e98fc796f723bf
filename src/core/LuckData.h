#pragma once
#include <nlohmann/json.hpp>
#include <vector>

class JsonReader;

// The lucky wheel's daily state.
class LuckData {
 public:
  int FreeNum = 1;                // free spins left today
  std::vector<int> AllLuckIndex;  // the six slots, as indices into the prize table
  int day = -1;                   // day of the month of the last daily reset
};

void ReadFields(JsonReader& r, LuckData& d);
void to_json(nlohmann::json& j, const LuckData& d);
void from_json(const nlohmann::json& j, LuckData& d);
