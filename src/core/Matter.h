#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/AllGoods.h"
#include "core/ChickenFarmConfig.h"
#include "core/CowFarmConfig.h"
#include "core/FarmConfig.h"
#include "core/FishFarmConfig.h"
#include "core/GameEnums.h"
#include "core/LuckKindConfig.h"
#include "core/LuckPrice.h"
#include "core/MachineConfig.h"
#include "core/MapLevelConfig.h"
#include "core/PlayerConfig.h"
#include "core/PrefabRef.h"
#include "core/SkinConfig.h"
#include "core/SoundRef.h"
#include "core/TruckConfig.h"
#include "core/WaiterConfig.h"
#include "core/WorkerConfig.h"

// The game's static configuration: balance tables, the goods catalogue, the
// five maps, skins, wheel prizes, templates and shared sounds. Loaded once per
// process from "config/Matter"; read-only except the next-map prices and dish
// values that online parameters replace.
// (Several fields share their type's name, hence the "::" on those types.)
class Matter {
 public:
  std::vector<::AllGoods> AllGoods;
  std::vector<PlayerConfig> allPlayerConfig;
  std::vector<WorkerConfig> allWorkerConfig;
  std::vector<WaiterConfig> allWaiterConfig;
  std::vector<TruckConfig> allTruckConfig;
  std::vector<MachineConfig> bigDumpling_MachineConfig;
  std::vector<MachineConfig> juice_MachineConfig;
  std::vector<MachineConfig> kfc_MachineConfig;
  std::vector<MachineConfig> noodles_MachineConfig;
  std::vector<MachineConfig> sushi_MachineConfig;
  std::vector<MachineConfig> beer_MachineConfig;
  std::vector<MachineConfig> MilkTea_MachineConfig;
  std::vector<MachineConfig> SandWich_MachineConfig;
  std::vector<FarmConfig> WheatFarmConfig;
  std::vector<::ChickenFarmConfig> ChickenFarmConfig;
  std::vector<FarmConfig> OrangeFarmConfig;
  std::vector<::FishFarmConfig> FishFarmConfig;
  std::vector<::CowFarmConfig> CowFarmConfig;
  std::vector<MapLevelConfig> allMap;
  float tipMaxDis = 12;
  float tipMinDis = 6;
  std::vector<PrefabRef> npc;
  std::vector<PrefabRef> VIPNpc;
  std::vector<SkinConfig> allSkin;
  std::vector<LuckPrice> allLuckPrice;
  std::vector<LuckKindConfig> allLuckConfig;
  PrefabRef player;
  PrefabRef giveCoin;
  PrefabRef coinRG;
  PrefabRef coin;
  PrefabRef deskHeadUI;
  PrefabRef toastUI;
  PrefabRef tipsUI;
  PrefabRef Fly_Money;
  SoundRef ToastAudio;
  SoundRef BtnAudio;
  SoundRef payCoinAudio;
  SoundRef takeCoinAudio;
  SoundRef takeGoodAudio;
  SoundRef putGoodAudio;
  SoundRef throwGoodAudio;
  SoundRef BigChickenRunAudio;
  SoundRef BigChickenSayAudio;
  SoundRef BigChickenIdleAudio;
  SoundRef SmallChickenWalkAudio;
  SoundRef takeMoneyAudio;
  PrefabRef addCoin;
  PrefabRef doubleCoin;
  PrefabRef moreTake;
  PrefabRef eatSpeed;
  PrefabRef dealSpeed;
  float takeTime = 0.15f;
  std::vector<SoundRef> allDanceBGM;
  SoundRef BGM;

  // --- lookups (first match wins; a miss is logged where the game expects one)
  const ::AllGoods* CheckGood(AllGoodsKind kind) const;
  const LuckKindConfig* CheckLuckConfig(AllLuckKind kind) const;
  const SkinConfig* CheckSkinData(const std::string& id) const;
  // The same without the error: for records that may name skins no longer configured.
  const SkinConfig* FindSkin(const std::string& id) const;
  // The configured price of a pad; -1 (logged) for an unknown kind, a price
  // of -1 or an index outside the lists.
  int CheckUnlockPay(int mapLevel, UnlockKind kind, int index) const;
  // What the player has paid into that pad, from the progress record.
  int CheckUserUnlockPay(int mapLevel, UnlockKind kind, int index) const;

  // The level list of a machine kind (null for a value outside the enumeration).
  const std::vector<MachineConfig>* MachineLevels(AllMachineKind kind) const;
  // One level of a farm kind, and how many levels it has.
  const FarmConfig* FarmLevel(AllFarmKind kind, int level) const;
  int FarmLevelCount(AllFarmKind kind) const;
  // How many feed items a fed farm kind's tray holds at a level; 0 for the
  // kinds that are not fed and for levels outside the list.
  int FarmRawGoodNum(AllFarmKind kind, int level) const;
  // The farm kinds whose levels have a feed tray.
  static bool IsFedFarm(AllFarmKind kind);

  // --- loading
  static constexpr const char* kResource = "config/Matter";
  // Loads and checks the shipped asset; null with every problem
  // ("<file>: <json path>: <what>") when it cannot be used.
  static std::unique_ptr<Matter> Load(std::vector<std::string>& problems);
  // The same with the first problem ("... (and 2 more)").
  static std::unique_ptr<Matter> Load(std::string& error);
  // Reads and checks an asset held in memory; every problem (none when usable).
  static std::vector<std::string> FromJson(const nlohmann::json& j, Matter& out);
  // The consistency checks that need the whole asset (list shapes, icons,
  // the skin new players wear, the prize table); none when they hold.
  std::vector<std::string> Check() const;
};

void ReadFields(JsonReader& r, Matter& d);
