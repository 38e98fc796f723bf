#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/JsonReader.h"
#include "core/LuckData.h"
#include "core/MapData.h"
#include "core/MapLevelData.h"
#include "core/SellSkinData.h"
#include "core/SetData.h"
#include "core/SkinData.h"
#include "core/TeachData.h"

// Everything the game remembers about the player between sessions; saved as
// one value under "GameData" with every field under its own name. End times
// are Unix seconds, kept in 64 bits (saved as plain JSON numbers).
class UserData {
 public:
  static constexpr int kMapLevels = 5;
  // More skins than any build could configure: a longer list is damage.
  static constexpr size_t kMaxSkins = 1000;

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
  int64_t doubleCoinTimer = 0;
  bool canFreeDoubleCoin = true;
  int64_t moreTakeTimer = 0;
  bool canFreeMoreTake = true;
  int64_t eatSpeedTimer = 0;
  bool canFreeEatSpeed = true;
  int64_t dealSpeedTimer = 0;
  bool canFreeDealSpeed = true;
  bool canFreeAddCoin = true;
  int64_t adRockTimer = 0;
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
  // The latest device time the boosts were reckoned at (see BoostTime::Settle).
  int64_t clockSeen = 0;

  // Currency operations on the record alone (a record never saves itself).
  // Payments with too little do nothing: callers test with the Buyable form
  // first. The game changes gems through GameSet::Pay_Rock/Add_Rock, which
  // save at once.
  bool Buyable_Coin(int value) const { return Coin >= value; }
  void Pay_Coin(int value);
  void Add_Coin(int value) { Coin += value; }
  void Add_Money(int value) { Money += value; }
  bool Buyable_Rock(int value) const { return Rock >= value; }
  void Pay_Rock(int value);
  void Add_Rock(int value);

  SkinData* FindSkin(const std::string& id);
  const SkinData* FindSkin(const std::string& id) const;

  // How a stored record read: `error` when it cannot be used at all (not an
  // object, a key field missing or of the wrong type, a list longer than the
  // game holds), else `repairs` lists each field put right (a value of the
  // wrong type or missing gets its default, NowLevel is clamped into the
  // maps). Fields newer than the stored record keep their defaults silently.
  struct ReadResult {
    std::string error;
    std::vector<std::string> repairs;
    bool usable() const { return error.empty(); }
    bool clean() const { return error.empty() && repairs.empty(); }
  };
  // Reads a stored record into `out` (untouched when it cannot be used).
  static ReadResult FromJson(const nlohmann::json& j, UserData& out);

  // Member by member, nested records and lists included: a save of a record
  // equal to the one last saved is skipped.
  bool operator==(const UserData&) const = default;

  template <class Self, class V>
  static void Fields(Self& d, V& v) {
    v.Opt("setData", d.setData);
    v.Key("Coin", d.Coin);
    v.Key("Rock", d.Rock);
    v.Opt("Money", d.Money);
    v.Opt("PlayerData", d.PlayerData);
    // Every map and station lookup indexes by the current map.
    v.Key("NowLevel", d.NowLevel, InRange{0, kMapLevels - 1});
    v.Key("allMapLevelData", d.allMapLevelData, MaxItems{kMapLevels});
    v.Opt("nowUsingSkinID", d.nowUsingSkinID);
    v.Opt("allSkin", d.allSkin, MaxItems{kMaxSkins});
    v.Opt("sellData", d.sellData);
    v.Opt("isNoAD", d.isNoAD);
    v.Opt("doubleCoinTimer", d.doubleCoinTimer);
    v.Opt("canFreeDoubleCoin", d.canFreeDoubleCoin);
    v.Opt("moreTakeTimer", d.moreTakeTimer);
    v.Opt("canFreeMoreTake", d.canFreeMoreTake);
    v.Opt("eatSpeedTimer", d.eatSpeedTimer);
    v.Opt("canFreeEatSpeed", d.canFreeEatSpeed);
    v.Opt("dealSpeedTimer", d.dealSpeedTimer);
    v.Opt("canFreeDealSpeed", d.canFreeDealSpeed);
    v.Opt("canFreeAddCoin", d.canFreeAddCoin);
    v.Opt("adRockTimer", d.adRockTimer);
    v.Opt("canAddPackageRock", d.canAddPackageRock);
    v.Opt("isOpenMoreGame", d.isOpenMoreGame);
    v.Opt("teachData", d.teachData);
    v.Opt("CanCheckPoint_takeChicken", d.CanCheckPoint_takeChicken);
    v.Opt("CanCheckPoint_takeFish", d.CanCheckPoint_takeFish);
    v.Opt("isDoneTeachChicken", d.isDoneTeachChicken);
    v.Opt("luckData", d.luckData);
    v.Opt("luckFull", d.luckFull);
    v.Opt("PayPayNum", d.PayPayNum);
    v.Opt("CanShowMoneyTips", d.CanShowMoneyTips);
    v.Opt("takeLuckIndex", d.takeLuckIndex);
    v.Opt("clockSeen", d.clockSeen);
  }
};
