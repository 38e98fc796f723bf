/*
 * Holds the currency changes, the search for a skin by id and the reading of a stored record.
 */
#include "core/UserData.h"

void UserData::Pay_Coin(int value) {
  if (Coin >= value) Coin -= value;
}

void UserData::Pay_Rock(int value) {
  if (Rock >= value) Rock -= value;
}

void UserData::Add_Rock(int value) { Rock += value; }

// The pointer leads into allSkin, so adding or removing skins can leave it dangling.
SkinData* UserData::FindSkin(const std::string& id) {
  for (auto& s : allSkin)
    if (s.id == id) return &s;
  return nullptr;
}

const SkinData* UserData::FindSkin(const std::string& id) const {
  for (const auto& s : allSkin)
    if (s.id == id) return &s;
  return nullptr;
}

UserData::ReadResult UserData::FromJson(const nlohmann::json& j, UserData& out) {
  JsonProblems problems(JsonProblems::Mode::Repair);
  JsonProblems::StrictScope root(problems, "GameData");  // not even an object: nothing to repair
  UserData value;
  ReadResult result;
  // Reading fills a fresh record first, so fields read before a failure never reach the caller's.
  if (ReadJson(j, "GameData", problems, value)) out = std::move(value);
  result.error = problems.first();
  result.repairs = problems.repairs();
  return result;
}
