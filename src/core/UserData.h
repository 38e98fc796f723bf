#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/LuckData.h"
#include "core/MapData.h"
#include "core/MapLevelData.h"
#include "core/SellSkinData.h"
#include "core/SetData.h"
#include "core/SkinData.h"
#include "core/TeachData.h"

class JsonReader;

// Everything the game remembers about the player between sessions; saved as
// one value under "GameData" with every field under its own name.
class UserData {
 public:
  static constexpr int kMapLevels = 5;

  std::optional<SetData> setData;  // created by start-up for a new player
  int Coin = 0;
  int Rock = 0;   // gems
  int Money = 0;  // cash balance
  MapData PlayerData;
  int NowLevel = 0;
  std::vector<MapLevelData> allMapLevelData;
  std::string nowUsingSkinID = "Skin_1";
  std::vector<SkinData> allSkin;
  SellSkinData sellData;
  bool isNoAD = false;
  int doubleCoinTimer = 0;
  bool canFreeDoubleCoin = true;
  int moreTakeTimer = 0;
  bool canFreeMoreTake = true;
  int eatSpeedTimer = 0;
  bool canFreeEatSpeed = true;
  int dealSpeedTimer = 0;
  bool canFreeDealSpeed = true;
  bool canFreeAddCoin = true;
  int adRockTimer = 0;
  bool canAddPackageRock = true;
  bool isOpenMoreGame = false;
  TeachData teachData;
  bool CanCheckPoint_takeChicken = true;
  bool CanCheckPoint_takeFish = true;
  bool isDoneTeachChicken = false;
  LuckData luckData;
  int luckFull = 0;
  std::string PayPayNum;
  bool CanShowMoneyTips = true;
  int takeLuckIndex = 0;

  // Currency operations. Payments with too little do nothing: callers test
  // with the Buyable form first. Gem changes save the record at once.
  bool Buyable_Coin(int value) const { return Coin >= value; }
  void Pay_Coin(int value);
  void Add_Coin(int value) { Coin += value; }
  void Add_Money(int value) { Money += value; }
  bool Buyable_Rock(int value) const { return Rock >= value; }
  void Pay_Rock(int value);
  void Add_Rock(int value);

  SkinData* FindSkin(const std::string& id);
  const SkinData* FindSkin(const std::string& id) const;

  // Reads a stored record; "" when it reads, else the first problem with its
  // JSON path. Fields newer than the stored record keep their defaults.
  static std::string FromJson(const nlohmann::json& j, UserData& out);
};

void ReadFields(JsonReader& r, UserData& d);
void to_json(nlohmann::json& j, const UserData& d);
void from_json(const nlohmann::json& j, UserData& d);
