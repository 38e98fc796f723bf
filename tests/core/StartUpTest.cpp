/*
 * Runs SetGameConfig, the game's start-up, against a settable clock and save store, then checks
 * the player record it leaves in memory and in the store. Most tests plant a stored record or
 * change the clock, start, and compare; a second process is imitated by pm::ProcessState::Reset,
 * which drops the game's state while the clock and the store carry on. The order counts: reset
 * first, then clock or store, then SetGameConfig, because start-up reads both. Tests on real files
 * put a FileSaveStore in place before the start and delete their folder afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "GameWorld.h"
#include "core/JsonWriter.h"
#include "platform/engine/ContentFaults.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "publisher/IAPTool.h"

namespace {

using nlohmann::json;

class StartUpTest : public GameWorld {};

TEST_F(StartUpTest, NewPlayerGetsFiveMapsSkinOneWheelSpinAndAnOffer) {
  pm::LogCapture log;
  game().SetGameConfig();
  const UserData& u = game().userData;
  EXPECT_TRUE(log.Contains("新用户数据"));
  ASSERT_EQ(u.allMapLevelData.size(), 5u);
  // A new map entry has its truck open, its first machine locked and full-length payment lists, so
  // later code can index three machines and eight desks without checking sizes.
  for (const auto& m : u.allMapLevelData) {
    EXPECT_TRUE(m.truck.isUnlock);
    EXPECT_FALSE(m.machine1.isUnlock);
    EXPECT_EQ(m.desk, std::vector<bool>(8, false));
    EXPECT_EQ(m.unlockData.allMachineUnlockPay.size(), 3u);
    EXPECT_EQ(m.unlockData.allDeskUnlockPay.size(), 8u);
  }
  ASSERT_TRUE(u.setData.has_value());
  EXPECT_TRUE(u.setData->music && u.setData->shake && u.setData->joy);
  EXPECT_EQ(u.nowUsingSkinID, "Skin_1");
  ASSERT_EQ(u.allSkin.size(), game().matter->allSkin.size());
  EXPECT_EQ(u.allSkin[0].id, "Skin_1");
  EXPECT_TRUE(u.allSkin[0].isHave);
  // Starts at 1 because entry 0 is the one skin a new player owns; the others must follow the
  // order of the asset's list.
  for (size_t i = 1; i < u.allSkin.size(); ++i) {
    EXPECT_EQ(u.allSkin[i].id, game().matter->allSkin[i].id);
    EXPECT_FALSE(u.allSkin[i].isHave);
  }
  EXPECT_EQ(u.luckData.FreeNum, 1);
  // Dates are kept as year * 10000 + month * 100 + day, so 1 January 2026 is 20260101 and a later
  // date is always a larger number.
  EXPECT_EQ(u.luckData.day, 20260101);
  EXPECT_EQ(u.luckData.AllLuckIndex.size(), 6u);
  EXPECT_EQ(u.sellData.timer, kNow + 3600);
  EXPECT_FALSE(u.sellData.allSkinID.empty());
  // Saved at once, as the record now reads.
  EXPECT_EQ(store().raw()["GameData"], json(u));
}

TEST_F(StartUpTest, SecondSceneStartReusesRecordAndAssetAndStartsNothingAgain) {
  game().SetGameConfig();
  auto& gm = AddGameManager();
  // The address, the JSON snapshot and the listener count are taken before the second start: a
  // reloaded asset, a reread record or a second purchase handler would each show as a difference.
  const Matter* asset = game().matter.get();
  json before = json(game().userData);
  size_t listeners = IAPTool::Instance().OnPurchaseDone.size();

  // What a reload would pick up if it happened: a different stored record and a new day.
  store().raw()["GameData"]["Coin"] = 999;
  // A full day, so a start-up that ran again would also reset the wheel and draw a new offer.
  clock().Shift(86400);
  game().SetGameConfig();

  EXPECT_EQ(game().matter.get(), asset);
  EXPECT_EQ(json(game().userData), before);
  EXPECT_EQ(IAPTool::Instance().OnPurchaseDone.size(), listeners);
  EXPECT_EQ(gm.bgmStates, 1);  // only the music setting is applied again
}

TEST_F(StartUpTest, GameSceneStartRunsTimersThenStartUpOncePerProcess) {
  engine->scenes().LoadSceneNow("Game");
  EXPECT_TRUE(game().isLoad);
  EXPECT_EQ(game().adTimer, 20);
  game().adTimer = 3;
  game().gameTimer = 50;
  // Set in memory only, with no save call, so the value can survive the second scene load only if
  // the record is not read again.
  game().userData.Coin = 12;
  engine->scenes().LoadSceneNow("Game");
  EXPECT_EQ(game().adTimer, 20);
  EXPECT_EQ(game().gameTimer, 0);
  EXPECT_EQ(game().userData.Coin, 12);
  EXPECT_TRUE(game().audioManager);
}

// The daily free spin comes back on a later local date: the whole date
// counts (the same day of the month a month or a year later is a new day).
TEST_F(StartUpTest, TheWheelResetsOnALaterDateOnly) {
  // Each row stores a last reset date, starts at another moment and says which date the wheel
  // should then carry.
  struct Case {
    const char* what;
    int stored;      // the date of the last reset
    int64_t at;      // seconds after 2026-01-01 00:00 UTC
    int64_t offset;  // the local time zone
    int today;       // 0: no reset
  };
  // In the local time rows the clock stands at 31 January 23:00 UTC. Two hours ahead that is 1
  // February 01:00, later than the stored 20260131, so the wheel resets; two hours behind it is
  // still 31 January 21:00, so it does not.
  const Case cases[] = {
      {"later the same day", 20260101, 23 * 3600, 0, 0},
      {"the next day", 20260101, 86400, 0, 20260102},
      {"the same day of the next month", 20260101, 31 * 86400, 0, 20260201},
      {"the same day of the next year", 20250101, 0, 0, 20260101},
      {"across the year end", 20251231, 0, 0, 20260101},
      {"across a month end in local time", 20260131, 30 * 86400 + 23 * 3600, 2 * 3600, 20260201},
      {"the same day in local time", 20260131, 30 * 86400 + 23 * 3600, -2 * 3600, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pm::ProcessState::Reset();
    clock().Set(kNow + c.at);
    clock().SetLocalOffset(c.offset);
    // The first start only builds a complete record; its wheel is then overwritten with the row's
    // values and saved for the start under test.
    game().SetGameConfig();
    auto& luck = game().userData.luckData;
    // No spins left and a known slot order, so a reset shows in both fields: the spin comes back
    // and the slots are drawn anew.
    luck = {0, {9, 10, 0, 1, 2, 3}, c.stored};
    game().SaveUserData();
    pm::ProcessState::Reset();  // the next start
    game().SetGameConfig();
    const auto& now = game().userData.luckData;
    EXPECT_EQ(now.FreeNum, c.today ? 1 : 0);
    // Compares two truth values, so one line covers both directions: the slots must be unchanged
    // without a reset and different after one.
    EXPECT_EQ(now.AllLuckIndex == (std::vector<int>{9, 10, 0, 1, 2, 3}), !c.today);
    EXPECT_EQ(now.day, c.today ? c.today : c.stored);
  }
}

TEST_F(StartUpTest, AClockSetBackGivesNoSecondFreeSpin) {
  clock().Shift(5 * 86400);  // 6 January: the first spin of the day is used
  game().SetGameConfig();
  game().userData.luckData.FreeNum = 0;
  // The used spin has to be in the store, since the reset in the loop drops the record held in
  // memory.
  game().SaveUserData();
  // The shifts add up because the clock is never put back between rounds: 6 January becomes 5
  // January, then 2 January, then 6 January again.
  for (int64_t back : {-86400, -3 * 86400, 4 * 86400}) {  // back a day, back three more, then forward to the same day
    SCOPED_TRACE(back);
    pm::ProcessState::Reset();
    clock().Shift(back);
    game().SetGameConfig();
    EXPECT_EQ(game().userData.luckData.FreeNum, 0);
    EXPECT_EQ(game().userData.luckData.day, 20260106) << "the latest date stays";
  }
  pm::ProcessState::Reset();
  // 20260107 is greater than the stored 20260106, so this is the first start that may give a spin
  // again.
  clock().Shift(86400);  // 7 January
  game().SetGameConfig();
  EXPECT_EQ(game().userData.luckData.FreeNum, 1);
}

// Records of earlier builds keep the day of the month alone: the next start
// counts it as long ago and gives the day's spin.
TEST_F(StartUpTest, ADayOfTheMonthFromAnOlderRecordReadsAsLongAgo) {
  UserData old;
  old.allMapLevelData.assign(5, MapLevelData::NewEntry());
  // The last value is the day, here a bare 1. Compared as a number it is below any full date, so
  // 20260101 counts as later and the wheel resets.
  old.luckData = {0, {9, 10, 0, 1, 2, 3}, 1};
  store().raw()["GameData"] = json(old);
  game().SetGameConfig();
  EXPECT_EQ(game().userData.luckData.FreeNum, 1);
  EXPECT_EQ(game().userData.luckData.day, 20260101);
}

TEST_F(StartUpTest, OlderSaveGainsMapEntriesAndNewSkins) {
  UserData old;
  old.Coin = 33;
  // Two maps instead of five: start-up must append entries 2 to 4 and leave 0 and 1 as they were
  // stored.
  old.allMapLevelData.assign(2, MapLevelData::NewEntry());
  // Differs from a new entry, whose truck is open, so the check below can tell a kept entry from
  // one that was replaced by defaults.
  old.allMapLevelData[1].truck.isUnlock = false;  // as that build left it
  old.allMapLevelData[1].machine1 = {2, true, 5};
  old.allSkin = {{"Skin_1", true, 0}, {"Skin_3", true, 0}};
  old.setData = SetData{};
  json j = old;
  // Without the key the wheel falls back to its default, which holds one free spin.
  j.erase("luckData");  // that build had no wheel
  store().raw()["GameData"] = j;

  game().SetGameConfig();
  const UserData& u = game().userData;
  EXPECT_EQ(u.Coin, 33);
  ASSERT_EQ(u.allMapLevelData.size(), 5u);
  EXPECT_FALSE(u.allMapLevelData[1].truck.isUnlock);
  EXPECT_EQ(u.allMapLevelData[1].machine1.level, 2);
  for (size_t i = 2; i < 5; ++i) EXPECT_TRUE(u.allMapLevelData[i].truck.isUnlock) << i;
  std::vector<std::string> ids;
  for (const auto& s : u.allSkin) ids.push_back(s.id);
  // Stored skins keep their places and the asset's remaining skins follow in asset order, so
  // Skin_2 ends up behind Skin_3. The list is therefore not sorted like the asset's, and entries
  // have to be found by id.
  std::vector<std::string> expected = {"Skin_1", "Skin_3"};
  for (const auto& s : game().matter->allSkin)
    if (s.id != "Skin_1" && s.id != "Skin_3") expected.push_back(s.id);
  EXPECT_EQ(ids, expected);
  EXPECT_TRUE(u.FindSkin("Skin_3")->isHave);
  EXPECT_FALSE(u.FindSkin("Skin_2")->isHave);
  EXPECT_EQ(u.luckData.FreeNum, 1);
}

TEST_F(StartUpTest, ShortListsAndAnUnknownWornSkinAreRepaired) {
  UserData old;
  old.allMapLevelData.assign(5, MapLevelData::NewEntry());
  // Lists that are too short are padded at the end and keep what they hold: four desks become
  // eight, and the payments {7} become {7, 0, 0}.
  old.allMapLevelData[3].desk.resize(4);
  old.allMapLevelData[3].unlockData.allMachineUnlockPay = {7};
  // No skin has this id, so start-up falls back to Skin_1.
  old.nowUsingSkinID = "Skin_99";
  store().raw()["GameData"] = old;
  game().SetGameConfig();
  const auto& m = game().userData.allMapLevelData[3];
  EXPECT_EQ(m.desk.size(), 8u);
  EXPECT_EQ(m.unlockData.allMachineUnlockPay, (std::vector<int>{7, 0, 0}));
  EXPECT_EQ(game().userData.nowUsingSkinID, "Skin_1");
  // The stored record never had settings; start-up fills them in.
  EXPECT_TRUE(game().userData.setData.has_value());
}

// Builds a record that reads without any repair. The coin count marks which copy a test ended up
// with, and the level 2 machine on map 1 stands for progress that must not be lost.
UserData GoodRecord(int coin) {
  UserData good;
  good.Coin = coin;
  good.allMapLevelData.assign(5, MapLevelData::NewEntry());
  good.allMapLevelData[1].machine1 = {2, true, 5};
  good.setData = SetData{};
  return good;
}

// A stored record that is missing or cannot be used as it is comes from the
// previous copy when that reads (else a new record), and the save start-up
// makes then never puts the damaged value in place of the good previous copy.
TEST_F(StartUpTest, MissingOrUnreadableRecordComesFromThePreviousCopy) {
  const json good = GoodRecord(55);
  json needsRepair = GoodRecord(60);
  // This fault could be repaired, yet a previous copy that reads without repairs is preferred, so
  // the row expects 55 coins and not 60.
  needsRepair["NowLevel"] = 7;
  struct Case {
    const char* what;
    const char* key;  // where the damaged store holds the record
    json stored;
    // Empty means no previous copy is stored at all, while json(42) is a copy that is there but
    // cannot be read; both end in a new record with 0 coins.
    std::optional<json> previous;
    int coin;  // what the game continues with
    const char* says;
  } cases[] = {
      {"missing, good previous", nullptr, {}, good, 55, "previous good copy"},
      {"under a damaged key, good previous", "GameDat", GoodRecord(61), good, 55, "previous good copy"},
      {"wrong type, good previous", "GameData", json("garbage"), good, 55, "previous good copy"},
      {"missing key field, good previous", "GameData", json{{"Rock", 1}}, good, 55, "previous good copy"},
      {"needs repair, good previous", "GameData", needsRepair, good, 55, "previous good copy"},
      {"wrong type, unreadable previous", "GameData", json{{"Coin", "lots"}}, json(42), 0, "starting a new one"},
      {"no previous", "GameData", json::array({1, 2}), std::nullopt, 0, "starting a new one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pm::ProcessState::Reset();
    // Every row gets an empty store; without this the record saved by one row would be found by
    // the next.
    pm::Services::InstallMemory(kNow);
    if (c.key) store().raw()[c.key] = c.stored;
    if (c.previous) store().rawPrevious()["GameData"] = *c.previous;
    pm::LogCapture log;
    game().SetGameConfig();
    // Holds for the row with no stored record too: a missing record counts as one to set aside.
    EXPECT_EQ(store().quarantined, 1);
    EXPECT_EQ(game().userData.Coin, c.coin);
    EXPECT_EQ(game().userData.allMapLevelData.size(), 5u);
    EXPECT_TRUE(log.Contains(c.says, pm::LogLevel::Warning));
    // Start-up saved the record it continues with, and the damaged value
    // never became the previous copy.
    EXPECT_EQ(store().raw()["GameData"]["Coin"], c.coin);
    json previous = store().rawPrevious().value("GameData", json());
    // The row without a key stores nothing, so it has no damaged value to look for.
    if (c.key) EXPECT_NE(previous, c.stored);
    // Only rows that recover from a good previous copy end with coins, and that copy must still be
    // there after the start-up save.
    if (c.coin) EXPECT_EQ(previous["Coin"], c.coin);
  }
}

// The same on disk, for every way the current file can fail the player.
TEST_F(StartUpTest, FileStoreRecoveryLeavesAGoodCopyOnDisk) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    // Called with the path of save.json once both files are written, so each row begins with two
    // good files and spoils the current one.
    std::function<void(const fs::path&)> damage;
  } cases[] = {
      {"save.json missing", [](const fs::path& f) { fs::remove(f); }},
      {"save.json a link that leads nowhere",
       [](const fs::path& f) {
         fs::remove(f);
         // The directory entry exists but its target does not, which is a different case from a
         // file that is simply gone.
         fs::create_symlink("x.json", f);
       }},
      {"save.json an empty object", [](const fs::path& f) { std::ofstream(f) << "{}"; }},
      {"GameData under a damaged key", [](const fs::path& f) { std::ofstream(f) << R"({"GameDat": {"Coin": 1}})"; }},
      {"GameData 100k levels deep",
       [](const fs::path& f) {
         // The brackets balance, so this is well-formed JSON; its depth alone is what the reader
         // has to refuse without running out of stack.
         std::ofstream(f) << "{\"GameData\": " << std::string(100000, '[') << std::string(100000, ']') << "}";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pm::ProcessState::Reset();
    pm::Services::InstallMemory(kNow);
    // The process id keeps test processes running at the same time out of each other's folder; the
    // removal that follows clears what an aborted run may have left.
    auto dir = fs::temp_directory_path() / ("pm_recover_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the damage is done.
    std::ofstream(dir / "save.prev.json") << json{{"GameData", GoodRecord(55)}}.dump();
    std::ofstream(dir / "save.json") << json{{"GameData", GoodRecord(60)}}.dump();
    c.damage(dir / "save.json");
    pm::LogCapture log;
    pm::Services::Get().saveStore = std::make_unique<pm::FileSaveStore>(dir);
    game().SetGameConfig();
    EXPECT_EQ(game().userData.Coin, 55);
    EXPECT_TRUE(log.Contains("previous good copy", pm::LogLevel::Warning));
    // Parses the file itself and does not ask the store, so the checks see what is really on disk.
    auto coinIn = [&dir](const char* name) {
      std::ifstream in(dir / name);
      return json::parse(in)["GameData"]["Coin"].get<int>();
    };
    // An ordinary save moves the current file to save.prev.json. Doing that here would replace the
    // only good copy with the damaged file, so both files must hold 55 after recovery.
    EXPECT_EQ(coinIn("save.prev.json"), 55);
    EXPECT_EQ(coinIn("save.json"), 55);
    game().userData.Coin = 56;
    game().SaveUserData();  // and saves turn over as usual from here
    EXPECT_EQ(coinIn("save.prev.json"), 55);
    EXPECT_EQ(coinIn("save.json"), 56);
    fs::remove_all(dir);
  }
}

// When both copies share a fault (a build that wrote it twice), the record is
// repaired and the rest of the progress kept, with a warning naming each field.
TEST_F(StartUpTest, FaultSharedByBothCopiesIsRepaired) {
  json bad = GoodRecord(77);
  bad["NowLevel"] = 7;
  bad["allMapLevelData"][3].erase("machine1");
  store().raw()["GameData"] = bad;
  // With the same fault in both copies the previous one is no better, so start-up has to repair
  // and cannot fall back.
  store().rawPrevious()["GameData"] = bad;
  pm::LogCapture log;
  game().SetGameConfig();
  const UserData& u = game().userData;
  EXPECT_EQ(u.Coin, 77);
  // A level out of range moves to the nearest limit, so 7 becomes 4, the last map.
  EXPECT_EQ(u.NowLevel, 4);
  EXPECT_EQ(u.allMapLevelData[1].machine1.level, 2);
  // The missing machine comes back as a locked one, while the machine on map 1 above keeps its
  // level.
  EXPECT_FALSE(u.allMapLevelData[3].machine1.isUnlock);
  EXPECT_EQ(store().quarantined, 1);  // the original is kept aside
  EXPECT_TRUE(
      log.Contains("repaired the stored record: GameData.NowLevel: 7 is outside 0 to 4", pm::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("GameData.allMapLevelData[3].machine1: missing", pm::LogLevel::Warning));
  EXPECT_EQ(store().raw()["GameData"]["NowLevel"], 4);
}

// Broken content is a broken build: start-up stops with every problem as a
// content fault, and neither reads nor writes the record.
TEST_F(StartUpTest, ConfigurationThatCannotBeUsedStopsStartUp) {
  json matter = *pm::Resources::LoadJson(Matter::kResource);
  // Two unrelated faults, to show that checking goes on after the first one and reports both.
  matter.erase("tipMinDis");
  matter["player"] = "prefabs/characters/nobody";
  pm::Resources::Put(Matter::kResource, matter);
  store().raw()["GameData"] = GoodRecord(12);
  pm::LogCapture log;
  game().SetGameConfig();
  EXPECT_FALSE(game().matter);
  EXPECT_FALSE(game().isLoad);
  // The stored record has 12 coins, so 0 here proves it was not read.
  EXPECT_EQ(game().userData.Coin, 0);
  const auto& faults = pm::ContentFaults::All();
  // Must stop the test on a mismatch, because the next lines index both entries.
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_NE(faults[0].find("config/Matter.json: tipMinDis: missing"), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("player: no prefab \"prefabs/characters/nobody\""), std::string::npos) << faults[1];
  EXPECT_EQ(store().raw()["GameData"]["Coin"], 12);  // untouched
  EXPECT_TRUE(IAPTool::Instance().OnPurchaseDone.size() == 0);
}

// End times past 2038 are kept whole: a sell offer drawn in 2100 expires an
// hour later, not at once.
TEST_F(StartUpTest, EndTimesPast2038KeepTheirValue) {
  // Above 2147483647, the largest signed 32-bit value. Cut to 32 bits it would turn into
  // -192522496, and every end time built on it would already have passed.
  const int64_t y2100 = 4102444800;
  clock().Set(y2100);
  game().SetGameConfig();
  EXPECT_EQ(GameSet::NowSeconds(), y2100);
  EXPECT_EQ(game().userData.sellData.timer, y2100 + 3600);
  EXPECT_EQ(store().raw()["GameData"]["sellData"]["timer"], y2100 + 3600);
  std::vector<std::string> offer = game().userData.sellData.allSkinID;

  pm::ProcessState::Reset();  // a new process ten minutes later keeps the offer
  // 600 seconds is inside the offer's 3600, so neither the end time nor the drawn skins may
  // change.
  clock().Set(y2100 + 600);
  game().SetGameConfig();
  EXPECT_EQ(game().userData.sellData.timer, y2100 + 3600);
  EXPECT_EQ(game().userData.sellData.allSkinID, offer);
}

TEST_F(StartUpTest, FileStoreKeepsUnreadableRecordInASideFile) {
  auto dir = std::filesystem::temp_directory_path() / ("pm_state_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Rock is a field the record cannot do without and has the wrong type here. With no previous
  // copy beside it, the game begins again with 0 coins.
  std::ofstream(dir / "save.json") << R"({"GameData": {"Coin": 12, "Rock": "a lot"}})";
  pm::Services::Get().saveStore = std::make_unique<pm::FileSaveStore>(dir);
  game().SetGameConfig();
  EXPECT_EQ(game().userData.Coin, 0);
  bool kept = false;
  // Matches on the start of the name only: rfind with position 0 can find the prefix nowhere but
  // at the beginning.
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("GameData.unreadable-", 0) == 0) {
      std::ifstream in(e.path());
      json aside = json::parse(in);
      // The side file holds the record itself, without the outer GameData key that save.json has.
      kept = aside["Rock"] == "a lot";
    }
  EXPECT_TRUE(kept);
  std::filesystem::remove_all(dir);
}

TEST_F(StartUpTest, FailedSaveIsLoggedOnceAndRetried) {
  auto dir = std::filesystem::temp_directory_path() / ("pm_savefail_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  auto file = std::make_unique<pm::FileSaveStore>(dir);
  bool diskFull = true;
  // Returning false makes the save fail before it takes effect. The flag is captured by reference,
  // so the test can free the disk later without touching the store.
  file->beforeCommit = [&diskFull](const std::string&) { return !diskFull; };
  // Stays valid after the move below, because the service then owns the same object.
  pm::FileSaveStore* fs = file.get();
  pm::Services::Get().saveStore = std::move(file);
  pm::LogCapture log;
  game().SetGameConfig();
  EXPECT_TRUE(game().lastSaveFailed());
  game().userData.Coin = 9;
  game().SaveUserData();
  int errors = 0;
  // The start-up save and the explicit one both fail, yet only the first may log; each matching
  // line adds 1 to the count.
  for (const auto& l : log.lines()) errors += l.text.find("could not be saved") != std::string::npos;
  EXPECT_EQ(errors, 1);

  diskFull = false;
  // The record has not changed since the failed attempt. This save must still go through, so a
  // failed save may not mark the record as stored.
  game().SaveUserData();
  EXPECT_FALSE(game().lastSaveFailed());
  // A second store on the same folder has to read the file, so the value cannot come from anything
  // the first store remembers.
  pm::FileSaveStore reread(fs->folder());
  ASSERT_TRUE(reread.Load("GameData"));
  EXPECT_EQ((*reread.Load("GameData"))["Coin"], 9);
  std::filesystem::remove_all(dir);
}

// Counts the saves that reach the store.
class CountingStore : public pm::MemorySaveStore {
 public:
  bool Save(const std::string& key, json value) override {
    // Counts the attempt and then passes it on, so raw() still shows what was saved.
    ++saves;
    return MemorySaveStore::Save(key, std::move(value));
  }
  int saves = 0;
};

TEST_F(StartUpTest, UnchangedRecordIsNotSavedAgainAndEveryChangeIs) {
  struct Case {
    const char* what;
    std::function<void(UserData&)> change;
  };
  // The rows reach into nested lists, flags, optional settings and the last field, since a
  // comparison that skipped one of them would silently lose that change.
  const Case cases[] = {
      {"coins", [](UserData& u) { u.Coin += 1; }},
      {"a station level in a map entry", [](UserData& u) { u.allMapLevelData[0].machine2.level += 1; }},
      {"a desk flag", [](UserData& u) { u.allMapLevelData[0].desk[3] = true; }},
      {"a pad's payment", [](UserData& u) { u.allMapLevelData[1].unlockData.allDeskUnlockPay[2] += 5; }},
      {"a skin's advert count", [](UserData& u) { u.allSkin[0].adNum += 1; }},
      {"a skin added",
       [](UserData& u) {
         u.allSkin.push_back(SkinData{"Skin_9", false, 0});
       }},
      {"a tutorial step", [](UserData& u) { u.teachData.Teach_7 = !u.teachData.Teach_7; }},
      {"the wheel's slots", [](UserData& u) { u.luckData.AllLuckIndex.push_back(2); }},
      {"the offer", [](UserData& u) { u.sellData.allSkinID.push_back("Skin_2"); }},
      {"the settings", [](UserData& u) { u.setData->joy = !u.setData->joy; }},
      {"the settings dropped", [](UserData& u) { u.setData.reset(); }},
      {"a timer", [](UserData& u) { u.eatSpeedTimer += 1; }},
      {"the last field", [](UserData& u) { u.takeLuckIndex += 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pm::ProcessState::Reset();
    pm::Services::InstallMemory(kNow);
    auto owned = std::make_unique<CountingStore>();
    CountingStore* store = owned.get();
    pm::Services::Get().saveStore = std::move(owned);
    game().SetGameConfig();
    // Taken after start-up, whose own save must not be counted.
    int saves = store->saves;
    game().SaveUserData();
    EXPECT_EQ(store->saves, saves);
    c.change(game().userData);
    game().SaveUserData();
    EXPECT_EQ(store->saves, saves + 1);
    EXPECT_EQ(store->raw()["GameData"], json(game().userData));
    // The save just made becomes the new point of comparison, so repeating it writes nothing.
    game().SaveUserData();
    EXPECT_EQ(store->saves, saves + 1);
  }
}

// The save start-up makes of the record it has just read (nothing changed
// since the last session) is not due: the files stay as they were, so the
// previous copy stays the last different one; the first change is written.
TEST_F(StartUpTest, ARestartOnTheSameSaveWritesNothingUntilTheRecordChanges) {
  namespace fs = std::filesystem;
  auto dir = fs::temp_directory_path() / ("pm_restart_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // Returns the file's exact bytes, so even a rewrite in another layout would be noticed.
  auto text = [&dir](const char* name) {
    std::ifstream in(dir / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Stands for a whole new process on the same folder. Its new store also counts writes from zero,
  // which is what the checks on writes() rely on.
  auto start = [&] {
    pm::ProcessState::Reset();
    pm::Services::InstallMemory(kNow);
    auto owned = std::make_unique<pm::FileSaveStore>(dir);
    pm::FileSaveStore* store = owned.get();
    pm::Services::Get().saveStore = std::move(owned);
    game().SetGameConfig();
    return store;
  };
  start();
  // The first start has already saved a record, so this save turns the files over and leaves two
  // that differ.
  game().userData.Coin = 3;
  game().SaveUserData();
  const std::string current = text("save.json"), previous = text("save.prev.json");
  pm::FileSaveStore* store = start();
  EXPECT_EQ(game().userData.Coin, 3);
  game().SaveUserData();
  EXPECT_EQ(store->writes(), 0);
  EXPECT_EQ(text("save.json"), current);
  EXPECT_EQ(text("save.prev.json"), previous);
  game().userData.Coin = 4;
  game().SaveUserData();
  EXPECT_EQ(store->writes(), 1);
  // The file that was current before this save is now the previous copy, byte for byte.
  EXPECT_EQ(text("save.prev.json"), current);
  fs::remove_all(dir);
}

TEST_F(StartUpTest, ARecordSavedToOneStoreIsSavedToTheNextAsItStands) {
  game().SetGameConfig();
  game().SaveUserData();
  auto next = std::make_unique<CountingStore>();
  // What counts as already saved belongs to one store. The new one is empty, so an unchanged
  // record must still be written to it.
  CountingStore* store = next.get();
  pm::Services::Get().saveStore = std::move(next);
  game().SaveUserData();
  EXPECT_EQ(store->saves, 1);
  EXPECT_EQ(store->raw()["GameData"], json(game().userData));
}

TEST_F(StartUpTest, DumpCarriesThePersistedRecord) {
  engine->scenes().LoadSceneNow("Load");
  // at() throws when the key is absent, so the dump has to list userData even before start-up and
  // give it as null.
  EXPECT_TRUE(pm::DumpRegistry::Build("").at("userData").is_null());
  engine->scenes().LoadSceneNow("Game");
  json d = pm::DumpRegistry::Build("x");
  EXPECT_EQ(d["userData"], store().raw()["GameData"]);
  EXPECT_EQ(d["userData"]["allMapLevelData"].size(), 5u);
}

}  // namespace
