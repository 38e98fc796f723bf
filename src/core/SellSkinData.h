#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class JsonReader;

// The skin shop's current offer.
class SellSkinData {
 public:
  int timer = 0;                       // Unix time at which the offer expires
  std::vector<std::string> allSkinID;  // offered skins, at most three, in card order
};

void ReadFields(JsonReader& r, SellSkinData& d);
void to_json(nlohmann::json& j, const SellSkinData& d);
void from_json(const nlohmann::json& j, SellSkinData& d);
