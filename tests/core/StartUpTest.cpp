#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "GameWorld.h"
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
  for (size_t i = 1; i < u.allSkin.size(); ++i) {
    EXPECT_EQ(u.allSkin[i].id, game().matter->allSkin[i].id);
    EXPECT_FALSE(u.allSkin[i].isHave);
  }
  EXPECT_EQ(u.luckData.FreeNum, 1);
  EXPECT_EQ(u.luckData.day, 1);
  EXPECT_EQ(u.luckData.AllLuckIndex.size(), 6u);
  EXPECT_EQ(u.sellData.timer, kNow + 3600);
  EXPECT_FALSE(u.sellData.allSkinID.empty());
  // Saved at once, as the record now reads.
  EXPECT_EQ(store().raw()["GameData"], json(u));
}

TEST_F(StartUpTest, SecondSceneStartReusesRecordAndAssetAndStartsNothingAgain) {
  game().SetGameConfig();
  auto& gm = AddGameManager();
  const Matter* asset = game().matter.get();
  json before = json(game().userData);
  size_t listeners = IAPTool::Instance().OnPurchaseDone.size();

  // What a reload would pick up if it happened: a different stored record and a new day.
  store().raw()["GameData"]["Coin"] = 999;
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
  game().userData.Coin = 12;
  engine->scenes().LoadSceneNow("Game");
  EXPECT_EQ(game().adTimer, 20);
  EXPECT_EQ(game().gameTimer, 0);
  EXPECT_EQ(game().userData.Coin, 12);
  EXPECT_TRUE(game().audioManager);
}

TEST_F(StartUpTest, SameDayOfALaterMonthKeepsTheWheelAndAnotherDayResetsIt) {
  game().SetGameConfig();
  auto& luck = game().userData.luckData;
  luck.FreeNum = 0;
  luck.AllLuckIndex = {9, 10, 0, 1, 2, 3};
  game().SaveUserData();
  json saved = store().raw()["GameData"];

  pm::ProcessState::Reset();  // a new process, 31 days later: 1 February
  clock().Shift(31 * 86400);
  game().SetGameConfig();
  EXPECT_EQ(game().userData.luckData.FreeNum, 0);
  EXPECT_EQ(game().userData.luckData.AllLuckIndex, (std::vector<int>{9, 10, 0, 1, 2, 3}));

  pm::ProcessState::Reset();  // and on 2 February
  clock().Shift(86400);
  game().SetGameConfig();
  EXPECT_EQ(game().userData.luckData.FreeNum, 1);
  EXPECT_EQ(game().userData.luckData.day, 2);
}

TEST_F(StartUpTest, OlderSaveGainsMapEntriesAndNewSkins) {
  UserData old;
  old.Coin = 33;
  old.allMapLevelData.assign(2, MapLevelData::NewEntry());
  old.allMapLevelData[1].truck.isUnlock = false;  // as that build left it
  old.allMapLevelData[1].machine1 = {2, true, 5};
  old.allSkin = {{"Skin_1", true, 0}, {"Skin_3", true, 0}};
  old.setData = SetData{};
  json j = old;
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
  old.allMapLevelData[3].desk.resize(4);
  old.allMapLevelData[3].unlockData.allMachineUnlockPay = {7};
  old.nowUsingSkinID = "Skin_99";
  store().raw()["GameData"] = old;
  game().SetGameConfig();
  const auto& m = game().userData.allMapLevelData[3];
  EXPECT_EQ(m.desk.size(), 8u);
  EXPECT_EQ(m.unlockData.allMachineUnlockPay, (std::vector<int>{7, 0, 0}));
  EXPECT_EQ(game().userData.nowUsingSkinID, "Skin_1");
  EXPECT_TRUE(game().userData.setData.has_value());
}

TEST_F(StartUpTest, UnreadableRecordIsKeptAsideThenThePreviousCopyOrANewRecordIsUsed) {
  UserData good;
  good.Coin = 55;
  good.allMapLevelData.assign(5, MapLevelData::NewEntry());
  struct Case {
    const char* what;
    json stored;
    std::optional<json> previous;
    int coin;  // what the game continues with
  } cases[] = {
      {"wrong type, good previous", json("garbage"), json(good), 55},
      {"missing core field, good previous", json{{"Rock", 1}}, json(good), 55},
      {"wrong type, unreadable previous", json{{"Coin", "lots"}}, json(42), 0},
      {"no previous", json::array({1, 2}), std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pm::ProcessState::Reset();
    pm::Services::InstallMemory(kNow);
    store().raw()["GameData"] = c.stored;
    if (c.previous) store().rawPrevious()["GameData"] = *c.previous;
    pm::LogCapture log;
    game().SetGameConfig();
    EXPECT_EQ(store().quarantined, 1);
    EXPECT_EQ(game().userData.Coin, c.coin);
    EXPECT_EQ(game().userData.allMapLevelData.size(), 5u);
    EXPECT_TRUE(log.Contains("cannot be read", pm::LogLevel::Error));
    EXPECT_TRUE(log.Contains(c.coin ? "previous good copy" : "starting a new one", pm::LogLevel::Warning));
  }
}

TEST_F(StartUpTest, FileStoreKeepsUnreadableRecordInASideFile) {
  auto dir = std::filesystem::temp_directory_path() / ("pm_state_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "save.json") << R"({"GameData": {"Coin": 12, "Rock": "a lot"}})";
  pm::Services::Get().saveStore = std::make_unique<pm::FileSaveStore>(dir);
  game().SetGameConfig();
  EXPECT_EQ(game().userData.Coin, 0);
  bool kept = false;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("GameData.unreadable-", 0) == 0) {
      std::ifstream in(e.path());
      json aside = json::parse(in);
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
  file->beforeCommit = [&diskFull](const std::string&) { return !diskFull; };
  pm::FileSaveStore* fs = file.get();
  pm::Services::Get().saveStore = std::move(file);
  pm::LogCapture log;
  game().SetGameConfig();
  EXPECT_TRUE(game().lastSaveFailed());
  game().userData.Coin = 9;
  game().SaveUserData();
  int errors = 0;
  for (const auto& l : log.lines()) errors += l.text.find("could not be saved") != std::string::npos;
  EXPECT_EQ(errors, 1);

  diskFull = false;
  game().SaveUserData();
  EXPECT_FALSE(game().lastSaveFailed());
  pm::FileSaveStore reread(fs->folder());
  ASSERT_TRUE(reread.Load("GameData"));
  EXPECT_EQ((*reread.Load("GameData"))["Coin"], 9);
  std::filesystem::remove_all(dir);
}

TEST_F(StartUpTest, DumpCarriesThePersistedRecord) {
  engine->scenes().LoadSceneNow("Load");
  EXPECT_TRUE(pm::DumpRegistry::Build("").at("userData").is_null());
  engine->scenes().LoadSceneNow("Game");
  json d = pm::DumpRegistry::Build("x");
  EXPECT_EQ(d["userData"], store().raw()["GameData"]);
  EXPECT_EQ(d["userData"]["allMapLevelData"].size(), 5u);
}

}  // namespace
