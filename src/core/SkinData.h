#pragma once
#include <nlohmann/json.hpp>
#include <string>

class JsonReader;

// Ownership of one skin.
class SkinData {
 public:
  std::string id;       // as in the configuration asset
  bool isHave = false;  // owned
  int adNum = 0;        // adverts watched towards an advert-priced skin
};

void ReadFields(JsonReader& r, SkinData& d);
void to_json(nlohmann::json& j, const SkinData& d);
void from_json(const nlohmann::json& j, SkinData& d);
