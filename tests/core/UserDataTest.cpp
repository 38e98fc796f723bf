/*
 * Checks the player record by itself: its coin and gem arithmetic, its defaults, and how it is
 * read from and written to JSON. Most JSON tests edit a copy of one saved fixture and pass it to
 * UserData::FromJson, which reports an error if the record is unusable, a list of repairs if some
 * values were replaced, or neither if it is clean. To compare the saved format with the code,
 * Names is handed to each type's Fields and collects the names listed there. Only the gem test
 * goes through the game state, which does the saving.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <set>

#include "GameWorld.h"
#include "core/JsonWriter.h"
#include "core/UserData.h"

namespace {

using nlohmann::json;

class UserDataTest : public GameWorld {};

TEST_F(UserDataTest, PayCoinTakesAllOrNothing) {
  struct Case {
    // A price above the balance leaves it untouched (10 coins, price 11), while one equal to it is
    // paid down to 0.
    int coin, pay, left;
  } cases[] = {{10, 11, 10}, {10, 10, 0}, {10, 3, 7}, {0, 0, 0}};
  for (const auto& c : cases) {
    UserData u;
    u.Coin = c.coin;
    u.Pay_Coin(c.pay);
    EXPECT_EQ(u.Coin, c.left) << c.coin << " - " << c.pay;
  }
  UserData broke;
  // A price of 0 can be paid with no coins at all.
  EXPECT_TRUE(broke.Buyable_Coin(0));
  EXPECT_FALSE(broke.Buyable_Coin(1));
}

// Gem changes reach the store at once through the game state, a payment
// with too few gems too; the record's own operations never save.
TEST_F(UserDataTest, GemChangesSaveThroughTheGameStateEvenWhenTheyCannotPay) {
  game().userData.Rock = 5;
  game().userData.Coin = 42;  // only a save can carry this into the store
  // 6 is more than the 5 gems held, so nothing is taken. The 42 coins found in the store
  // afterwards prove that the refused payment still saved.
  game().Pay_Rock(6);
  EXPECT_EQ(game().userData.Rock, 5);
  ASSERT_TRUE(store().HasKey("GameData"));
  EXPECT_EQ(store().raw()["GameData"]["Coin"], 42);
  EXPECT_EQ(store().raw()["GameData"]["Rock"], 5);

  game().Pay_Rock(5);
  EXPECT_EQ(game().userData.Rock, 0);
  EXPECT_EQ(store().raw()["GameData"]["Rock"], 0);
  game().Add_Rock(80);
  EXPECT_EQ(store().raw()["GameData"]["Rock"], 80);

  // These calls go to the record directly: 80 + 20 - 50 leaves 50 in memory while the store still
  // holds 80. Code that changes gems this way has to save for itself.
  game().userData.Add_Rock(20);
  game().userData.Pay_Rock(50);
  EXPECT_EQ(game().userData.Rock, 50);
  EXPECT_EQ(store().raw()["GameData"]["Rock"], 80) << "the record alone saves nothing";
}

TEST_F(UserDataTest, NewRecordDefaults) {
  UserData u;
  EXPECT_EQ(u.nowUsingSkinID, "Skin_1");
  EXPECT_TRUE(u.PayPayNum.empty());
  EXPECT_TRUE(u.canFreeDoubleCoin && u.canFreeMoreTake && u.canFreeEatSpeed && u.canFreeDealSpeed && u.canFreeAddCoin);
  EXPECT_TRUE(u.canAddPackageRock);
  EXPECT_TRUE(u.CanShowMoneyTips);
  EXPECT_EQ(u.luckData.FreeNum, 1);
  // Lower than any real date, so the first start of a new record counts as a later day.
  EXPECT_EQ(u.luckData.day, -1);
  // Settings stay unset until start-up fills them in.
  EXPECT_FALSE(u.setData.has_value());
  EXPECT_EQ(u.sellData.timer, 0);
}

json Fixture() {
  // If the fixture cannot be opened, parsing the empty stream throws and the test fails, so it
  // cannot pass on an empty record.
  std::ifstream in(std::string(PANMIRE_TEST_DATA) + "/core/fixtures/GameData.json");
  return json::parse(in);
}

// Collects the field names a record's own list walks, as a writer sees them.
struct Names {
  std::set<std::string> keys;
  // Key, Core and Opt take the same arguments a reader or writer would and ignore the value and
  // the rule. The default rule lets Fields leave that argument out.
  template <class V, class R = NoRule>
  void Key(const char* k, const V&, const R& = {}) {
    keys.insert(k);
  }
  template <class V, class R = NoRule>
  void Core(const char* k, const V&, const R& = {}) {
    keys.insert(k);
  }
  template <class V, class R = NoRule>
  void Opt(const char* k, const V&, const R& = {}) {
    keys.insert(k);
  }
};

template <class T>
std::set<std::string> FieldNames() {
  Names names;
  // Const, so Fields can only read the record, as when writing; the values do not matter because
  // only names are collected.
  const T record{};
  T::Fields(record, names);
  return names.keys;
}

std::set<std::string> KeysOf(const json& j) {
  std::set<std::string> keys;
  // Takes the top level only, so each nested type needs its own comparison.
  for (auto& [k, v] : j.items()) keys.insert(k);
  return keys;
}

// A record saved by the build before the field lists (every value set away
// from its default, end times past 2038) reads cleanly and is written back
// byte for byte the same: names, nesting and types are unchanged.
TEST_F(UserDataTest, SavedFormatIsUnchanged) {
  const json saved = Fixture();
  UserData u;
  auto read = UserData::FromJson(saved, u);
  ASSERT_TRUE(read.clean()) << read.error << (read.repairs.empty() ? "" : read.repairs[0]);
  // Fields added since: written with their defaults, beside the rest as it was.
  const std::map<std::string, json> newer = {{"clockSeen", 0}};
  json written = json(u);
  for (const auto& [key, value] : newer) {
    EXPECT_EQ(written[key], value) << key;
    // Taken out once checked, so that what remains can be compared with the older fixture as a
    // whole.
    written.erase(key);
  }
  // Compares text and not values, because nlohmann treats 1 and 1.0 as equal; the text also shows
  // a number whose type has changed. Keys are sorted on both sides, so their order makes no
  // difference.
  EXPECT_EQ(written.dump(1), saved.dump(1));
  EXPECT_EQ(u.adRockTimer, 4102444800LL);
  EXPECT_EQ(u.sellData.timer, 4102448400LL);
  EXPECT_EQ(u.allMapLevelData[0].unlockData.allDeskUnlockPay[3], 40);
  EXPECT_TRUE(u.teachData.Teach_4);
  ASSERT_TRUE(u.setData.has_value());
  EXPECT_FALSE(u.setData->joy);

  // No record lists a field that the saved format lacks, or the other way round.
  std::set<std::string> fields = FieldNames<UserData>();
  for (const auto& [key, value] : newer) fields.erase(key);
  EXPECT_EQ(fields, KeysOf(saved));
  EXPECT_EQ(FieldNames<MapLevelData>(), KeysOf(saved["allMapLevelData"][0]));
  EXPECT_EQ(FieldNames<MapData>(), KeysOf(saved["PlayerData"]));
  EXPECT_EQ(FieldNames<UnlockData>(), KeysOf(saved["allMapLevelData"][0]["unlockData"]));
  EXPECT_EQ(FieldNames<SkinData>(), KeysOf(saved["allSkin"][0]));
  EXPECT_EQ(FieldNames<SellSkinData>(), KeysOf(saved["sellData"]));
  EXPECT_EQ(FieldNames<LuckData>(), KeysOf(saved["luckData"]));
  EXPECT_EQ(FieldNames<TeachData>(), KeysOf(saved["teachData"]));
  EXPECT_EQ(FieldNames<SetData>(), KeysOf(saved["setData"]));

  UserData fresh;
  EXPECT_TRUE(json(fresh)["setData"].is_null());  // a record without settings says so
}

TEST_F(UserDataTest, UnreadableRecordsAreTheOnesNothingCanBeMadeOf) {
  const json base = Fixture();
  struct Case {
    // Each row spoils one thing and names part of the expected error, which gives the path to the
    // field.
    const char* what;
    std::function<void(json&)> edit;
    const char* problem;
  } cases[] = {
      {"not an object", [](json& j) { j = "garbage"; }, "GameData: expected an object"},
      {"empty object", [](json& j) { j = json::object(); }, "GameData.Coin: missing"},
      {"key field missing", [](json& j) { j.erase("allMapLevelData"); }, "GameData.allMapLevelData: missing"},
      {"key field of the wrong type", [](json& j) { j["Rock"] = "12"; }, "GameData.Rock: expected a whole number"},
      {"key field beyond 32 bits", [](json& j) { j["Coin"] = 5000000000LL; }, "GameData.Coin: expected a 32-bit"},
      {"map list of the wrong type", [](json& j) { j["allMapLevelData"] = json::object(); },
       "GameData.allMapLevelData: expected an array"},
      {"more maps than the game holds", [](json& j) { j["allMapLevelData"].push_back(j["allMapLevelData"][0]); },
       "GameData.allMapLevelData: holds 6 entries; the game holds at most 5"},
      {"more desks than a map holds", [](json& j) { j["allMapLevelData"][1]["desk"].push_back(false); },
       "GameData.allMapLevelData[1].desk: holds 9 entries"},
      {"a huge skin list",
       [](json& j) {
         // Copied first, because the next line replaces the list it comes from.
         json one = j["allSkin"][0];
         j["allSkin"] = json::array();
         for (int i = 0; i < 1001; ++i) j["allSkin"].push_back(one);
       },
       "GameData.allSkin: holds 1001 entries"},
  };
  for (const auto& c : cases) {
    // A fresh copy per row, so the edits do not add up.
    json j = base;
    c.edit(j);
    UserData out;
    // A value the fixture does not contain: if FromJson wrote to the target before finding the
    // error, it would be gone.
    out.Coin = -77;
    auto read = UserData::FromJson(j, out);
    EXPECT_NE(read.error.find(c.problem), std::string::npos) << c.what << ": " << read.error;
    EXPECT_EQ(out.Coin, -77) << c.what << ": an unreadable record leaves the target alone";
  }
}

TEST_F(UserDataTest, OneBadValueIsRepairedAndTheRestOfTheProgressKept) {
  const json base = Fixture();
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    const char* repair;  // names the field
    // Checks the replaced value and, in many rows, a neighbour that must have kept its stored one.
    std::function<bool(const UserData&)> holds;
  } cases[] = {
      {"map level past the last map", [](json& j) { j["NowLevel"] = 7; },
       "GameData.NowLevel: 7 is outside 0 to 4; using 4", [](const UserData& u) { return u.NowLevel == 4; }},
      {"map level below the first", [](json& j) { j["NowLevel"] = -3; }, "GameData.NowLevel: -3 is outside",
       [](const UserData& u) { return u.NowLevel == 0; }},
      {"required station missing", [](json& j) { j["allMapLevelData"][2].erase("machine1"); },
       "GameData.allMapLevelData[2].machine1: missing",
       [](const UserData& u) {
         // The missing machine is locked again, but farm2 in the same map entry keeps level 4.
         return !u.allMapLevelData[2].machine1.isUnlock && u.allMapLevelData[2].farm2.level == 4;
       }},
      {"required truck missing", [](json& j) { j["allMapLevelData"][1].erase("truck"); },
       "GameData.allMapLevelData[1].truck: missing",
       [](const UserData& u) { return u.allMapLevelData[1].truck.isUnlock; }},  // a map's own default
      {"required pad amount missing", [](json& j) { j["allMapLevelData"][1]["unlockData"].erase("workerUnlockPay"); },
       "GameData.allMapLevelData[1].unlockData.workerUnlockPay: missing",
       [](const UserData& u) { return u.allMapLevelData[1].unlockData.waiterUnlockPay == 5; }},
      {"desk flag of the wrong type", [](json& j) { j["allMapLevelData"][0]["desk"][1] = 1; },
       "GameData.allMapLevelData[0].desk[1]: expected true or false",
       [](const UserData& u) {
         // The number 1 is not taken as true: that one flag becomes false and the other seven stay
         // as stored.
         return u.allMapLevelData[0].desk == std::vector<bool>{true, false, true, true, false, false, false, false};
       }},
      {"negative station level", [](json& j) { j["allMapLevelData"][0]["machine1"]["level"] = -1; },
       "GameData.allMapLevelData[0].machine1.level: -1 is outside",
       [](const UserData& u) {
         // Only the level goes back to 0; the 9 already paid into the same machine is kept.
         return u.allMapLevelData[0].machine1.level == 0 && u.allMapLevelData[0].machine1.pay == 9;
       }},
      {"skin entry not an object", [](json& j) { j["allSkin"][1] = 3; }, "GameData.allSkin[1]: expected an object",
       [](const UserData& u) { return u.allSkin.size() == 7 && u.allSkin[2].isHave; }},
      {"settings of the wrong type", [](json& j) { j["setData"] = "loud"; }, "GameData.setData: expected an object",
       [](const UserData& u) { return !u.setData.has_value(); }},
      {"optional count beyond 32 bits", [](json& j) { j["luckFull"] = 5000000000LL; }, "GameData.luckFull",
       [](const UserData& u) { return u.luckFull == 0 && u.takeLuckIndex == 31; }},
      {"offer of the wrong type", [](json& j) { j["sellData"]["timer"] = "soon"; }, "GameData.sellData.timer",
       [](const UserData& u) { return u.sellData.timer == 0 && u.sellData.allSkinID.size() == 3; }},
  };
  for (const auto& c : cases) {
    json j = base;
    c.edit(j);
    UserData out;
    auto read = UserData::FromJson(j, out);
    // Both checks must stop the test, since the lines after them read repairs[0]. Exactly one
    // repair also means that a single bad value is not reported twice.
    ASSERT_TRUE(read.usable()) << c.what << ": " << read.error;
    ASSERT_EQ(read.repairs.size(), 1u) << c.what;
    EXPECT_NE(read.repairs[0].find(c.repair), std::string::npos) << c.what << ": " << read.repairs[0];
    EXPECT_TRUE(c.holds(out)) << c.what;
    EXPECT_EQ(out.Coin, 1234) << c.what;
    EXPECT_EQ(out.allMapLevelData[0].payNum, 70) << c.what;
  }

  // Fields of later builds are simply absent from older saves: no repair to report.
  json old = base;
  // These fields are optional, so their absence is normal, unlike a missing Coin, which makes the
  // record unreadable, or a missing machine1, which is reported as a repair.
  for (const char* k : {"takeLuckIndex", "luckData", "setData", "Money"}) old.erase(k);
  old["allMapLevelData"][0].erase("farm3");
  UserData u;
  auto read = UserData::FromJson(old, u);
  EXPECT_TRUE(read.clean()) << (read.repairs.empty() ? read.error : read.repairs[0]);
  EXPECT_EQ(u.luckData.FreeNum, 1);
}

TEST_F(UserDataTest, FromJsonThrowsForNlohmannCallers) {
  // get() has no way to return a repair list, so input that cannot be read has to end in an
  // exception.
  EXPECT_THROW(json("x").get<UserData>(), std::exception);
  // The extra parentheses keep the macro from splitting its argument at the commas inside the
  // braces.
  EXPECT_THROW((json{{"level", "1"}, {"isUnlock", true}}.get<MapData>()), std::exception);
  MapData m = json{{"level", 3}, {"isUnlock", true}, {"pay", 4}}.get<MapData>();
  EXPECT_EQ(m.level, 3);
}

}  // namespace
