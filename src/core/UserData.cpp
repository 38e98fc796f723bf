#include "core/UserData.h"

#include "core/GameSet.h"
#include "core/RecordJson.h"

void UserData::Pay_Coin(int value) {
  if (Coin >= value) Coin -= value;
}

void UserData::Pay_Rock(int value) {
  if (Rock >= value) Rock -= value;
  GameSet::Instance().SaveUserData();
}

void UserData::Add_Rock(int value) {
  Rock += value;
  GameSet::Instance().SaveUserData();
}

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

std::string UserData::FromJson(const nlohmann::json& j, UserData& out) {
  UserData value;
  std::string error = ReadRecord(j, value, "GameData");
  // Every map and station lookup indexes by the current map.
  if (error.empty() && (value.NowLevel < 0 || value.NowLevel >= kMapLevels))
    error = "GameData.NowLevel: " + std::to_string(value.NowLevel) + " is not a map level (0 to " +
            std::to_string(kMapLevels - 1) + ")";
  if (error.empty()) out = std::move(value);
  return error;
}

void ReadFields(JsonReader& r, UserData& d) {
  r.Opt("setData", d.setData);
  r.Core("Coin", d.Coin);
  r.Core("Rock", d.Rock);
  r.Opt("Money", d.Money);
  r.Opt("PlayerData", d.PlayerData);
  r.Core("NowLevel", d.NowLevel);
  r.Core("allMapLevelData", d.allMapLevelData);
  r.Opt("nowUsingSkinID", d.nowUsingSkinID);
  r.Opt("allSkin", d.allSkin);
  r.Opt("sellData", d.sellData);
  r.Opt("isNoAD", d.isNoAD);
  r.Opt("doubleCoinTimer", d.doubleCoinTimer);
  r.Opt("canFreeDoubleCoin", d.canFreeDoubleCoin);
  r.Opt("moreTakeTimer", d.moreTakeTimer);
  r.Opt("canFreeMoreTake", d.canFreeMoreTake);
  r.Opt("eatSpeedTimer", d.eatSpeedTimer);
  r.Opt("canFreeEatSpeed", d.canFreeEatSpeed);
  r.Opt("dealSpeedTimer", d.dealSpeedTimer);
  r.Opt("canFreeDealSpeed", d.canFreeDealSpeed);
  r.Opt("canFreeAddCoin", d.canFreeAddCoin);
  r.Opt("adRockTimer", d.adRockTimer);
  r.Opt("canAddPackageRock", d.canAddPackageRock);
  r.Opt("isOpenMoreGame", d.isOpenMoreGame);
  r.Opt("teachData", d.teachData);
  r.Opt("CanCheckPoint_takeChicken", d.CanCheckPoint_takeChicken);
  r.Opt("CanCheckPoint_takeFish", d.CanCheckPoint_takeFish);
  r.Opt("isDoneTeachChicken", d.isDoneTeachChicken);
  r.Opt("luckData", d.luckData);
  r.Opt("luckFull", d.luckFull);
  r.Opt("PayPayNum", d.PayPayNum);
  r.Opt("CanShowMoneyTips", d.CanShowMoneyTips);
  r.Opt("takeLuckIndex", d.takeLuckIndex);
}

void to_json(nlohmann::json& j, const UserData& d) {
  j = nlohmann::json::object();
  j["setData"] = d.setData ? nlohmann::json(*d.setData) : nlohmann::json(nullptr);
  j["Coin"] = d.Coin;
  j["Rock"] = d.Rock;
  j["Money"] = d.Money;
  j["PlayerData"] = d.PlayerData;
  j["NowLevel"] = d.NowLevel;
  j["allMapLevelData"] = d.allMapLevelData;
  j["nowUsingSkinID"] = d.nowUsingSkinID;
  j["allSkin"] = d.allSkin;
  j["sellData"] = d.sellData;
  j["isNoAD"] = d.isNoAD;
  j["doubleCoinTimer"] = d.doubleCoinTimer;
  j["canFreeDoubleCoin"] = d.canFreeDoubleCoin;
  j["moreTakeTimer"] = d.moreTakeTimer;
  j["canFreeMoreTake"] = d.canFreeMoreTake;
  j["eatSpeedTimer"] = d.eatSpeedTimer;
  j["canFreeEatSpeed"] = d.canFreeEatSpeed;
  j["dealSpeedTimer"] = d.dealSpeedTimer;
  j["canFreeDealSpeed"] = d.canFreeDealSpeed;
  j["canFreeAddCoin"] = d.canFreeAddCoin;
  j["adRockTimer"] = d.adRockTimer;
  j["canAddPackageRock"] = d.canAddPackageRock;
  j["isOpenMoreGame"] = d.isOpenMoreGame;
  j["teachData"] = d.teachData;
  j["CanCheckPoint_takeChicken"] = d.CanCheckPoint_takeChicken;
  j["CanCheckPoint_takeFish"] = d.CanCheckPoint_takeFish;
  j["isDoneTeachChicken"] = d.isDoneTeachChicken;
  j["luckData"] = d.luckData;
  j["luckFull"] = d.luckFull;
  j["PayPayNum"] = d.PayPayNum;
  j["CanShowMoneyTips"] = d.CanShowMoneyTips;
  j["takeLuckIndex"] = d.takeLuckIndex;
}

void from_json(const nlohmann::json& j, UserData& d) {
  std::string error = UserData::FromJson(j, d);
  if (!error.empty()) throw std::invalid_argument("UserData: " + error);
}
