#include <gtest/gtest.h>

#include "GameWorld.h"
#include "core/UserData.h"

namespace {

using nlohmann::json;

class UserDataTest : public GameWorld {};

TEST_F(UserDataTest, PayCoinTakesAllOrNothing) {
  struct Case {
    int coin, pay, left;
  } cases[] = {{10, 11, 10}, {10, 10, 0}, {10, 3, 7}, {0, 0, 0}};
  for (const auto& c : cases) {
    UserData u;
    u.Coin = c.coin;
    u.Pay_Coin(c.pay);
    EXPECT_EQ(u.Coin, c.left) << c.coin << " - " << c.pay;
  }
  UserData broke;
  EXPECT_TRUE(broke.Buyable_Coin(0));
  EXPECT_FALSE(broke.Buyable_Coin(1));
}

TEST_F(UserDataTest, PayRockSavesEvenWhenItCannotPay) {
  game().userData.Rock = 5;
  game().userData.Coin = 42;  // only a save can carry this into the store
  game().userData.Pay_Rock(6);
  EXPECT_EQ(game().userData.Rock, 5);
  ASSERT_TRUE(store().HasKey("GameData"));
  EXPECT_EQ(store().raw()["GameData"]["Coin"], 42);
  EXPECT_EQ(store().raw()["GameData"]["Rock"], 5);

  game().userData.Pay_Rock(5);
  EXPECT_EQ(game().userData.Rock, 0);
  EXPECT_EQ(store().raw()["GameData"]["Rock"], 0);
  game().userData.Add_Rock(80);
  EXPECT_EQ(store().raw()["GameData"]["Rock"], 80);
}

TEST_F(UserDataTest, NewRecordDefaults) {
  UserData u;
  EXPECT_EQ(u.nowUsingSkinID, "Skin_1");
  EXPECT_TRUE(u.PayPayNum.empty());
  EXPECT_TRUE(u.canFreeDoubleCoin && u.canFreeMoreTake && u.canFreeEatSpeed && u.canFreeDealSpeed && u.canFreeAddCoin);
  EXPECT_TRUE(u.canAddPackageRock);
  EXPECT_TRUE(u.CanShowMoneyTips);
  EXPECT_EQ(u.luckData.FreeNum, 1);
  EXPECT_EQ(u.luckData.day, -1);
  EXPECT_FALSE(u.setData.has_value());
  EXPECT_EQ(u.sellData.timer, 0);
}

TEST_F(UserDataTest, EveryFieldIsStoredUnderItsNameAndReadsBack) {
  UserData u;
  u.setData = SetData{false, true, false};
  u.Coin = 12;
  u.Rock = 3;
  u.Money = 7;
  u.PlayerData = {2, true, 9};
  u.NowLevel = 1;
  u.allMapLevelData.assign(5, MapLevelData::NewEntry());
  u.allMapLevelData[1].desk[3] = true;
  u.allMapLevelData[1].unlockData.workerUnlockPay = 17;
  u.allMapLevelData[1].payNum = 44;
  u.allSkin = {{"Skin_1", true, 0}, {"Skin_2", false, 2}};
  u.sellData = {99, {"Skin_2"}};
  u.teachData.Teach_10 = true;
  u.luckData = {0, {1, 2, 3, 9, 10, 11}, 14};
  u.PayPayNum = "someone@example.com";
  u.takeLuckIndex = 31;
  json j = u;
  for (const char* key : {"setData",
                          "Coin",
                          "Rock",
                          "Money",
                          "PlayerData",
                          "NowLevel",
                          "allMapLevelData",
                          "nowUsingSkinID",
                          "allSkin",
                          "sellData",
                          "isNoAD",
                          "doubleCoinTimer",
                          "canFreeDoubleCoin",
                          "moreTakeTimer",
                          "canFreeMoreTake",
                          "eatSpeedTimer",
                          "canFreeEatSpeed",
                          "dealSpeedTimer",
                          "canFreeDealSpeed",
                          "canFreeAddCoin",
                          "adRockTimer",
                          "canAddPackageRock",
                          "isOpenMoreGame",
                          "teachData",
                          "CanCheckPoint_takeChicken",
                          "CanCheckPoint_takeFish",
                          "isDoneTeachChicken",
                          "luckData",
                          "luckFull",
                          "PayPayNum",
                          "CanShowMoneyTips",
                          "takeLuckIndex"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_EQ(j["allMapLevelData"][1]["unlockData"]["workerUnlockPay"], 17);
  EXPECT_EQ(j["teachData"]["Teach_10"], true);
  EXPECT_EQ(j["setData"]["music"], false);

  UserData back;
  ASSERT_EQ(UserData::FromJson(j, back), "");
  EXPECT_EQ(json(back), j);
}

TEST_F(UserDataTest, ReadingIsStrictAboutWhatIsThereAndLenientAboutWhatIsNot) {
  UserData good;
  good.allMapLevelData.assign(5, MapLevelData::NewEntry());
  const json base = good;
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    const char* problem;  // "" when the record must read
  } cases[] = {
      {"not an object", [](json& j) { j = "garbage"; }, "expected an object"},
      {"core field missing", [](json& j) { j.erase("Coin"); }, "GameData.Coin: missing"},
      {"wrong type", [](json& j) { j["Rock"] = "12"; }, "GameData.Rock: expected a whole number"},
      {"nested wrong type", [](json& j) { j["allMapLevelData"][2]["desk"][0] = 1; },
       "GameData.allMapLevelData[2].desk[0]"},
      {"too big for 32 bits", [](json& j) { j["Coin"] = 5000000000LL; }, "GameData.Coin"},
      {"map level out of range", [](json& j) { j["NowLevel"] = 5; }, "GameData.NowLevel"},
      {"newer fields absent",
       [](json& j) {
         j.erase("takeLuckIndex");
         j.erase("luckData");
         j.erase("setData");
         j["allMapLevelData"][0].erase("farm3");
       },
       ""},
  };
  for (const auto& c : cases) {
    json j = base;
    c.edit(j);
    UserData out;
    out.Coin = -77;
    std::string error = UserData::FromJson(j, out);
    if (*c.problem) {
      EXPECT_NE(error.find(c.problem), std::string::npos) << c.what << ": " << error;
      EXPECT_EQ(out.Coin, -77) << c.what << ": a failed read leaves the target alone";
    } else {
      EXPECT_EQ(error, "") << c.what;
      EXPECT_EQ(out.luckData.FreeNum, 1) << c.what;
    }
  }
}

TEST_F(UserDataTest, FromJsonThrowsForNlohmannCallers) {
  EXPECT_THROW(json("x").get<UserData>(), std::exception);
  EXPECT_THROW((json{{"level", "1"}, {"isUnlock", true}}.get<MapData>()), std::exception);
  MapData m = json{{"level", 3}, {"isUnlock", true}, {"pay", 4}}.get<MapData>();
  EXPECT_EQ(m.level, 3);
}

}  // namespace
