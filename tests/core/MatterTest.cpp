/*
 * Checks the Matter configuration from two sides: the lookups the game makes in a loaded asset,
 * and the problems reported while one is read from JSON. Lookup tests call SetGameConfig first,
 * since that gives game() its matter, and expect -1 or null plus a logged error on a miss. Loading
 * tests edit a copy of the shipped JSON, pass it to Matter::FromJson and search the returned
 * problem texts, which start with the path of the field. Matter::Load is covered for a broken
 * asset and for a missing one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GameWorld.h"
#include "platform/engine/Log.h"

namespace {

using nlohmann::json;

class MatterTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    // Kept as a copy, so a test can edit it without changing the loaded resource.
    shipped = *pm::Resources::LoadJson(Matter::kResource);
  }
  json shipped;
};

TEST_F(MatterTest, UnlockPriceOfStaffIgnoresTheIndexAndMinusOneIsAnError) {
  game().SetGameConfig();
  const Matter& m = *game().matter;
  int worker = m.allMap[1].unlockData.workerUnlockPay;
  // Without this guard a price of -1, the error value, would let the loop below pass for the wrong
  // reason.
  ASSERT_GT(worker, 0);
  // The worker price is a single number, so indices such as -2 and 100, which fit no list, must
  // still return it.
  for (int index : {0, 3, 7, -2, 100}) EXPECT_EQ(m.CheckUnlockPay(1, UnlockKind::Worker, index), worker) << index;
  EXPECT_EQ(m.CheckUnlockPay(1, UnlockKind::Desk, 2), m.allMap[1].unlockData.allDeskUnlockPay[2]);

  // A pad priced -1 and arguments that match nothing give the same outcome: the result -1 and the
  // same logged error.
  struct Case {
    const char* what;
    int map;
    UnlockKind kind;
    int index;
  } misses[] = {{"worker pad priced -1 on the first map", 0, UnlockKind::Worker, 0},
                {"desk pad priced -1", 0, UnlockKind::Desk, 6},
                {"kind outside 0-3", 1, static_cast<UnlockKind>(9), 0},
                {"index outside the list", 1, UnlockKind::Machine, 3},
                {"map outside the list", 7, UnlockKind::Desk, 0}};
  for (const auto& c : misses) {
    // A capture for each case, so an error logged by one case cannot satisfy the next.
    pm::LogCapture log;
    EXPECT_EQ(m.CheckUnlockPay(c.map, c.kind, c.index), -1) << c.what;
    EXPECT_TRUE(log.Contains("获取解锁金额出错！！", pm::LogLevel::Error)) << c.what;
  }
}

TEST_F(MatterTest, PaidAmountsComeFromTheRecord) {
  game().SetGameConfig();
  const Matter& m = *game().matter;
  auto& paid = game().userData.allMapLevelData[2].unlockData;
  paid.waiterUnlockPay = 13;
  paid.allDeskUnlockPay[5] = 8;
  // The waiter amount is a single number, so index 4 plays no part in it; for desks the index
  // picks the entry, here the 8 stored at 5.
  EXPECT_EQ(m.CheckUserUnlockPay(2, UnlockKind::Waiter, 4), 13);
  EXPECT_EQ(m.CheckUserUnlockPay(2, UnlockKind::Desk, 5), 8);
  pm::LogCapture log;
  EXPECT_EQ(m.CheckUserUnlockPay(2, static_cast<UnlockKind>(-1), 0), -1);
  EXPECT_TRUE(log.Contains("获取玩家已花金额出错！！", pm::LogLevel::Error));
}

TEST_F(MatterTest, MissingGoodsAndSkinsAreLoggedAndYieldNothing) {
  game().SetGameConfig();
  Matter& m = *game().matter;
  // With its entry gone, a valid kind has nothing to find, which is how the null result and the
  // error with the kind's name are reached.
  std::erase_if(m.AllGoods, [](const AllGoods& g) { return g.kind == AllGoodsKind::Cake; });
  pm::LogCapture log;
  EXPECT_EQ(m.CheckGood(AllGoodsKind::Cake), nullptr);
  EXPECT_TRUE(log.Contains("该物品不存在Cake", pm::LogLevel::Error));
  EXPECT_EQ(m.CheckSkinData("Skin_404"), nullptr);
  EXPECT_TRUE(log.Contains("未找到对应皮肤Skin_404", pm::LogLevel::Error));
  EXPECT_EQ(m.CheckSkinData("skin_1"), nullptr);  // exact text
  EXPECT_NE(m.CheckLuckConfig(AllLuckKind::Money), nullptr);
  EXPECT_EQ(m.CheckGood(AllGoodsKind::Milk)->kind, AllGoodsKind::Milk);
}

// Puts one problem on a line; an empty result means that nothing was reported, which the test of
// defaults relies on.
std::string Joined(const std::vector<std::string>& problems) {
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  return all;
}

TEST_F(MatterTest, LoadingReportsEachProblemWithItsPath) {
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    const char* problem;
  } cases[] = {
      {"missing field", [](json& j) { j["allMap"][2].erase("needCoin"); }, "allMap[2].needCoin: missing"},
      {"wrong type", [](json& j) { j["tipMaxDis"] = "far"; }, "tipMaxDis: expected a number"},
      {"unknown name", [](json& j) { j["AllGoods"][1]["kind"] = "hotdog"; },
       "AllGoods[1].kind: unknown name \"hotdog\""},
      {"number for a name", [](json& j) { j["allSkin"][0]["kind"] = 0; }, "allSkin[0].kind: expected a name"},
      {"dangling prefab", [](json& j) { j["allSkin"][3]["GameBody"] = "prefabs/skins/nope"; },
       "allSkin[3].GameBody: no prefab \"prefabs/skins/nope\""},
      {"dangling sound", [](json& j) { j["BtnAudio"] = "audio/Nope"; }, "BtnAudio: no sound recipe"},
      {"sound that is not a recipe", [](json& j) { j["allDanceBGM"][0] = "prefabs/goods/wheat"; },
       "allDanceBGM[0]: no sound recipe"},
      {"icon of a missing kind",
       [](json& j) {
         // Entry 18 lies behind entry 0, so removing it first does not move the goods whose icon
         // is then pointed at the missing kind.
         j["AllGoods"].erase(j["AllGoods"].begin() + 18);  // Milk
         j["AllGoods"][0]["headIma"] = "icon:Milk";
       },
       "AllGoods[0].headIma: icon \"icon:Milk\" names a goods kind missing"},
      {"icon without prefix", [](json& j) { j["allLuckConfig"][0]["head"] = "gem"; }, "allLuckConfig[0].head"},
      {"short desk prices",
       [](json& j) {
         // Two plain numbers in braces become a JSON array, so the type is right and just the
         // length is wrong.
         j["allMap"][1]["unlockData"]["allDeskUnlockPay"] = {1, 2};
       },
       "allMap[1].unlockData.allDeskUnlockPay: expected 8 desk prices"},
      {"reveal index out of range", [](json& j) { j["allMap"][0]["unlockConfig"]["config"][1]["index"] = 8; },
       "allMap[0].unlockConfig.config[1].index"},
      {"four maps", [](json& j) { j["allMap"].erase(4); }, "allMap: expected 5 map levels"},
      {"no Skin_1", [](json& j) { j["allSkin"][0]["id"] = "Skin_0"; }, "allSkin: needs the skin \"Skin_1\""},
      {"too few cash prizes",
       [](json& j) {
         auto& p = j["allLuckPrice"];
         // Drops the Money prizes whose value is not "5", leaving fewer than the two required.
         // erase returns the next position, so the iterator advances by hand only when an entry is
         // kept.
         for (auto it = p.begin(); it != p.end();)
           it = (*it)["kind"] == "Money" && (*it)["value"] != "5" ? p.erase(it) : it + 1;
       },
       "allLuckPrice: needs at least 2 cash prizes"},
      {"empty level list", [](json& j) { j["kfc_MachineConfig"] = json::array(); }, "kfc_MachineConfig: needs"},
      {"not an object", [](json& j) { j = json::array(); }, "expected an object"},
  };
  for (const auto& c : cases) {
    json j = shipped;
    c.edit(j);
    Matter m;
    std::string error = Joined(Matter::FromJson(j, m));
    // A substring search: an edit may cause further problems, and the test asks just that the
    // named one is among them.
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.what << ": got \"" << error << "\"";
  }
}

TEST_F(MatterTest, EveryProblemIsListedOnceWithoutEchoes) {
  json j = shipped;
  j.erase("tipMinDis");
  j["AllGoods"][2]["sellNum"] = "ten";
  j["allMap"][1]["unlockData"]["allDeskUnlockPay"] = "cheap";  // the whole map list then fails to read
  j["BtnAudio"] = "audio/Nope";
  Matter m;
  std::vector<std::string> problems = Matter::FromJson(j, m);
  std::string all = Joined(problems);
  // Four edits must give exactly four problems, so a follow-on message about a value that already
  // failed to read breaks the count.
  EXPECT_EQ(problems.size(), 4u) << all;
  for (const char* p : {"tipMinDis: missing", "AllGoods[2].sellNum: expected a whole number",
                        "allMap[1].unlockData.allDeskUnlockPay: expected an array", "BtnAudio: no sound recipe"})
    EXPECT_NE(all.find(p), std::string::npos) << p << " in\n" << all;
  // Not "allMap: expected 5 map levels, got 0": that is the unread list again.
  EXPECT_EQ(all.find("map levels"), std::string::npos) << all;

  // Load reads the asset by its resource name, so the broken JSON is put there first. Its error
  // text holds the file name, one problem and the number left over, 4 - 1 = 3.
  pm::Resources::Put(Matter::kResource, j);
  std::string first;
  EXPECT_EQ(Matter::Load(first), nullptr);
  EXPECT_NE(first.find("config/Matter.json: "), std::string::npos) << first;
  EXPECT_NE(first.find("(and 3 more)"), std::string::npos) << first;
}

TEST_F(MatterTest, DefaultsForOptionalFields) {
  json j = shipped;
  j.erase("takeTime");
  j.erase("allDanceBGM");
  j["allMap"][3].erase("MaxNPC");
  Matter m;
  // No problem may be reported here: that is what sets these fields apart from tipMinDis, whose
  // absence is reported as missing.
  ASSERT_EQ(Joined(Matter::FromJson(j, m)), "");
  EXPECT_FLOAT_EQ(m.takeTime, 0.15f);
  EXPECT_TRUE(m.allDanceBGM.empty());
  EXPECT_EQ(m.allMap[3].MaxNPC, 4);
}

TEST_F(MatterTest, LoadNamesTheFileWhenTheAssetIsMissing) {
  // SetUp has already read the asset from the usual root, so the failure also shows that an
  // earlier read is not used after the root moves.
  pm::Resources::SetRoot("/nonexistent/assets");
  std::string error;
  EXPECT_EQ(Matter::Load(error), nullptr);
  EXPECT_NE(error.find("config/Matter.json"), std::string::npos) << error;
}

}  // namespace
