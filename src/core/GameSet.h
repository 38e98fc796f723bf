#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/JsonTextWriter.h"
#include "core/Matter.h"
#include "core/ProgressCode.h"
#include "core/UserData.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Random.h"
#include "platform/services/Services.h"

class AudioManager;
class SheetDataRead;
class TeachManager;

// The process-wide game state: the progress record, the configuration asset,
// the scene's managers, the advert timers and the tutorial's pending actions.
// Created on first access; survives scene loads; forgotten on a restart.
class GameSet {
 public:
  using Action = std::function<void()>;

  // Read all over every step: the look-up is inline, making one is not.
  static GameSet& Instance() {
    GameSet* s = Existing();
    return s ? *s : Make();
  }
  // The instance if one exists (never creates).
  static GameSet* Existing() {
    auto* s = instance_.existing();
    return s ? s->get() : nullptr;
  }

  bool canDance = true;
  bool canDance2 = true;
  bool isLoad = false;  // start-up has run in this process
  UserData userData;
  std::unique_ptr<Matter> matter;
  pm::Handle<AudioManager> audioManager;
  pm::Handle<TeachManager> teachManager;
  float NPCAniSpeed = 1;
  float gameTimer = 0;
  float adTimer = 20;
  float insertTimer = 0;
  bool canAutoInsertAD = false;

  // Tutorial slots: armed by the tutorial, invoked where the awaited event happens.
  Action Teach_1_Call;
  Action Teach_2_Call;
  Action Teach_3_Call;
  Action Teach_5_Call;
  Action Teach_6_Call;
  Action Teach_6_2_Call;
  Action Teach_7_Call;
  Action Teach_8_Call;
  Action Teach_8_2_Call;
  Action Teach_9_Call;
  Action Teach_9_2_Call;
  Action Teach_10_Call;
  Action Teach_UpFarm;
  Action Teach_TakeOrange;
  Action Teach_PutOnOrange;
  Action Teach_CheckenReady;
  Action Teach_TakeChicken;
  Action Teach_PutOnChicken;
  Action Teach_UnlockWorker;
  Action Teach_UnlockWaiter;
  Action Teach_UpgradePlayer;
  Action Teach_TakeFreeCoin;

  // What to run once each purchase started here is granted, by product id:
  // one action per purchase, dropped when it fails, kept while it waits for
  // approval (forgotten by a restart: the grant then comes alone).
  std::map<std::string, Action> payCall;

  // Online spreadsheet credentials and endpoints (settings, never logged).
  std::string AppID, AppSecret, GetTokenAPI, SheetRangeDataAPI, SheetToken_ColorMaster, ID_AllColor, ID_map1_config;

  static constexpr const char* kSaveKey = "GameData";
  static constexpr int64_t kSkinOfferSeconds = 3600;  // how long one skin offer lasts

  // Start-up at every game scene start; only the first call in a process
  // loads the asset and the record and starts the services. Without a usable
  // configuration asset start-up stops there: its problems are content
  // faults (the run ends with them) and the record is neither read nor saved.
  void SetGameConfig();
  // Repairs and refreshes the record (map entries, skins, skin offer, daily wheel).
  void CheckData();
  // Saves the record when it differs from what was last saved to the store
  // (or that save failed); the store writes whatever it is given.
  void SaveUserData();
  // The record as a progress code to paste on another device (ProgressCode).
  std::string ProgressCodeText() const;
  // Takes the record from a progress code: when the code is accepted the
  // record replaces the current one (repaired as at start-up), is saved, and
  // the game starts again from the loading scene over it; otherwise nothing
  // changes. Answers why a code was refused (None when accepted).
  ProgressCode::Refusal UseProgressCode(std::string_view code);
  // The settings' "Copy progress": the progress code onto the clipboard, and a toast.
  void CopyProgress();
  // The settings' "Paste progress": the clipboard's code taken as the
  // progress (UseProgressCode), or a toast saying why it was refused.
  void PasteProgress();
  // A toast term the next Game scene shows as it starts (what a restart over
  // pasted progress has to say).
  std::string toastOnNextScene;
  // Gems paid or gained: the record's operation, then the save that every
  // gem change gets at once (a payment with too few gems still saves).
  void Pay_Rock(int value);
  void Add_Rock(int value);
  MapLevelData& nowLevelData() { return userData.allMapLevelData.at(static_cast<size_t>(userData.NowLevel)); }
  // The language the interface shows (the device's, or the player's choice).
  Lan nowLan() const;
  // The settings' language switch: keeps the choice in the preferences and
  // starts again from the loading scene, so every text is shown anew in it.
  void SetLanguage(Lan lan);
  // The player's settings (defaults while the record has none).
  const SetData& settings() const;

  // Starts a purchase with the loading overlay up; `call` runs after its
  // grant. A purchase that cannot start drops `call` and takes the overlay
  // away at once (one already waiting for approval says so).
  void IAPBuy(const std::string& id, Action call);
  // Grants a purchase the store reports (any known product, started here or
  // not), saves, then runs that purchase's action; a failure drops it.
  void PayCallBack(const std::string& ID, bool isSuccess);
  void PlayVideoAD(const std::string& key, Action call);
  void PlayInsertAD(const std::string& key);
  void Shake(AllShake kind);
  // "mm:ss", or "hh:mm:ss" from one hour on.
  static std::string DealTime(int64_t timeNum);
  // A new list holding the items in random order; each item is inserted at a
  // random position before the end, so the first item always ends last.
  template <class T>
  static std::vector<T> RandomSortList(const std::vector<T>& list);
  void ResetLuckData();
  void ResetSellSkinData();
  // Whether the skin offer is due to be drawn again at `now`: its hour is up
  // (`strict`: past its end, else at it), or the clock went back so far that
  // more than an hour would be left.
  bool SkinOfferDue(int64_t now, bool strict) const;
  void CleanAllTeachCall();
  // Dish coin values from the online parameter, by position (KFC, Sushi,
  // MilkTea, Sandwich, Beer, Juice, Noodles).
  void SetMatterGoodConfig(const std::vector<int>& allPrice);
  // The default of the online next-map prices, from the loaded configuration.
  void SetOnlineDefaults();
  // The sheet reader: a routine that reads range `where` of sheet `ID` (the
  // token first) and hands the rows to `call`; it runs once started on a
  // scene object (SheetDataRead::Start). The game itself never starts it.
  std::shared_ptr<SheetDataRead> GetData(const std::string& ID, const std::string& where,
                                         std::function<void(const nlohmann::json&)> call);

  // Localised toast through the scene controller (nothing without one).
  void ShowToastTerm(const std::string& term);
  // Unix time in whole seconds (UTC) from the device clock, in 64 bits (end
  // times after 2038 must not wrap).
  static int64_t NowSeconds();
  // Whether the last save reached storage.
  bool lastSaveFailed() const { return lastSaveFailed_; }

 private:
  GameSet();
  static GameSet& Make();
  // Process state: a restart makes a new one.
  static pm::ProcessLocal<std::unique_ptr<GameSet>> instance_;
  void LoadUserData();
  // The purchase client's events, heard from start-up on.
  void ListenToPurchases();
  // The worn skin is an owned, configured one (the first such otherwise).
  void RepairWornSkin();
  void NewUserData();
  bool lastSaveFailed_ = false;
  // The record as it was last saved, and the store's serial: the autosave
  // comes every second and mostly finds the record unchanged.
  std::optional<UserData> lastSaved_;
  uint64_t lastSavedTo_ = 0;
  // A changed record goes to the store as text, built in this writer's buffers.
  JsonTextWriter saveText_;
};

template <class T>
std::vector<T> GameSet::RandomSortList(const std::vector<T>& list) {
  // A generator of its own, seeded from the game's seeded one, so a run
  // repeats for a given seed.
  pm::RandomStream random(pm::Random::NextUInt());
  std::vector<T> result;
  result.reserve(list.size());
  for (const T& item : list) {
    int at = result.empty() ? 0 : random.Range(0, static_cast<int>(result.size()));
    result.insert(result.begin() + at, item);
  }
  return result;
}
