#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the built binary headless on a save folder and returns its dump lines.
class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test processes running at the same time out of each
    // other's folders.
    dir = fs::temp_directory_path() / ("pm_e2e_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed never reached TearDown, and a later process may get the same id, so
    // leftovers are cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<json> Play(const std::string& script, int expectStatus = 0, const std::string& options = "") {
    std::ofstream(dir / "run.script") << script;
    std::string cmd = std::string("'") + PANMIRE_BINARY + "' --headless --clock 1767225600 " + options +
                      " --save-dir '" + (dir / "save").string() + "' --script '" + (dir / "run.script").string() +
                      "' --dump '" + (dir / "dump.jsonl").string() + "' 2>'" + (dir / "stderr.txt").string() + "'";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == expectStatus) << ReadAll(dir / "stderr.txt");
    std::vector<json> lines;
    std::ifstream in(dir / "dump.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  static std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<fs::path> SideFiles() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir / "save"))
      if (e.path().filename().string().find("unreadable") != std::string::npos) out.push_back(e.path());
    return out;
  }
  // A fresh save whose first-map tutorial is behind the player: the
  // tutorial keeps the map's own pads down until its last step.
  void PastTutorial() {
    Play("wait 1\n");
    fs::path file = dir / "save" / "save.json";
    json save = json::parse(ReadAll(file));
    for (int n = 1; n <= 10; ++n) save["GameData"]["teachData"]["Teach_" + std::to_string(n)] = true;
    std::ofstream(file, std::ios::trunc) << save.dump();
  }
  static void ExpectFreshRecord(const json& u) {
    ASSERT_TRUE(u.is_object());
    ASSERT_EQ(u["allMapLevelData"].size(), 5u);
    for (const auto& m : u["allMapLevelData"]) EXPECT_EQ(m["truck"]["isUnlock"], true);
    EXPECT_EQ(u["nowUsingSkinID"], "Skin_1");
    EXPECT_EQ(u["allSkin"][0]["id"], "Skin_1");
    EXPECT_EQ(u["allSkin"][0]["isHave"], true);
    EXPECT_EQ(u["luckData"]["FreeNum"], 1);
    EXPECT_FALSE(u["sellData"]["allSkinID"].empty());
    EXPECT_EQ(u["Coin"], 0);
  }

  fs::path dir;
};

TEST_F(EndToEnd, FreshSaveFolderStartsANewPlayerAndRestartKeepsTheRecord) {
  auto dumps = Play("wait 2\ndump fresh\nrestart\nwait 2\ndump again\n");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["scene"], "Game");
  ExpectFreshRecord(dumps[0]["userData"]);
  // The whole record is compared, so a single field lost or changed by the restart fails the test.
  EXPECT_EQ(dumps[1]["userData"], dumps[0]["userData"]);
  EXPECT_TRUE(SideFiles().empty());
}

TEST_F(EndToEnd, GarbageSaveIsKeptAsideAndTheGameStartsCleanly) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // binary starts.
  std::ofstream(dir / "save" / "save.json") << "{\"GameData\": {\"Coin\": 5, \"Ro";  // truncated
  auto dumps = Play("wait 2\ndump\n");
  ASSERT_EQ(dumps.size(), 1u);
  ExpectFreshRecord(dumps[0]["userData"]);
  auto side = SideFiles();
  ASSERT_EQ(side.size(), 1u);
  // The set-aside copy must match the broken text byte for byte, so nothing the player had is
  // lost.
  EXPECT_EQ(ReadAll(side[0]), "{\"GameData\": {\"Coin\": 5, \"Ro");
}

TEST_F(EndToEnd, UnreadableRecordIsKeptAsideAndTheGameStartsCleanly) {
  // This is valid JSON, but the coin count is text, so the failure comes from reading the record
  // and not from parsing the file.
  std::ofstream(dir / "save" / "save.json") << R"({"GameData": {"Coin": "many", "Rock": 1}})";
  auto dumps = Play("wait 2\ndump\n");
  ASSERT_EQ(dumps.size(), 1u);
  ExpectFreshRecord(dumps[0]["userData"]);
  auto side = SideFiles();
  ASSERT_EQ(side.size(), 1u);
  // Coin sits at the top level here: the side file holds the record itself, without the GameData
  // wrapper.
  EXPECT_EQ(json::parse(ReadAll(side[0]))["Coin"], "many");
}

// ---------------------------------------------------------------- playing the first map

std::string AddCoins(int times) {
  std::string s;
  // One click is worth 5 coins, so 7 clicks give the 35 that the upgrade test counts on.
  for (int i = 0; i < times; ++i) s += "click Game/Canvas/AllUI/TopLeft/CoinBar/AddCoin\n";
  return s;
}

// scripts/starting-pile.script, as shipped.
TEST_F(EndToEnd, AFreshSaveCollectsTheStartingPileOnce) {
  auto dumps = Play(ReadAll(fs::path(PANMIRE_ASSETS) / ".." / "scripts" / "starting-pile.script"));
  ASSERT_EQ(dumps.size(), 3u);
  const json& start = dumps[0];
  ASSERT_EQ(start["map"]["coinPiles"].size(), 1u);
  int value = start["map"]["coinPiles"][0]["coins"];
  // As the first map's configuration sets it.
  json matter = json::parse(ReadAll(fs::path(PANMIRE_ASSETS) / "config" / "Matter.json"));
  EXPECT_EQ(value, matter["allMap"][0]["giveCoin"].get<int>());
  EXPECT_EQ(start["userData"]["Coin"], 0);
  // The script walks to where the pile lies, the spot the dump gives for it.
  auto pile = start["map"]["coinPiles"][0]["pos"], spot = start["map"]["coinPiles"][0]["spots"]["out"];
  EXPECT_NEAR(spot[0].get<double>(), pile[0].get<double>(), 0.05);
  EXPECT_NEAR(spot[2].get<double>(), pile[2].get<double>(), 0.05);
  for (const json* d : {&dumps[1], &dumps[2]}) {
    EXPECT_EQ((*d)["userData"]["Coin"], value);
    EXPECT_EQ((*d)["userData"]["allMapLevelData"][0]["takedMoney"], true);
    EXPECT_TRUE((*d)["map"]["coinPiles"].empty());
  }
}

TEST_F(EndToEnd, WalkingOntoThePadsUpgradesTheAvatarAndOpensTheNextMap) {
  json first = Play("wait 2\ndump\n").at(0);
  fs::remove_all(dir / "save");
  fs::create_directories(dir / "save");
  PastTutorial();
  // The coins for the next map are taken where no pad stands (where the avatar
  // started): the upgrade pad under the avatar would take them for its next
  // level.
  const json& start = first["player"]["pos"];
  std::string back = "walk " + start[0].dump() + " " + start[2].dump() + "\n";
  auto dumps = Play("wait 5\ndump fresh\n" + AddCoins(7) + "walk @pads/PlayerUp/in\nwait 6\ndump upgraded\n" + back +
                    AddCoins(16) + "walk @pads/NextLevel/in\nwait 12\ndump next\n");
  ASSERT_EQ(dumps.size(), 3u);
  const json& fresh = dumps[0];
  ExpectFreshRecord(fresh["userData"]);
  for (const char* tag : {"PlayerUp", "NextLevel"})
    for (const auto& p : fresh["map"]["pads"])
      if (p["tag"] == tag) EXPECT_EQ(p["visible"], true) << tag;
  EXPECT_EQ(fresh["player"]["level"], 0);
  EXPECT_EQ(fresh["map"]["index"], 0);
  // 35 coins: the first level's price is paid, the rest goes towards the next level.
  json matter = json::parse(ReadAll(fs::path(PANMIRE_ASSETS) / "config" / "Matter.json"));
  int price = matter["allPlayerConfig"][0]["upPay"];
  ASSERT_LT(price, 35);
  const json& up = dumps[1]["userData"];
  EXPECT_EQ(up["PlayerData"]["level"], 1);
  EXPECT_EQ(dumps[1]["player"]["level"], 1);
  EXPECT_EQ(up["Coin"].get<int>() + up["PlayerData"]["pay"].get<int>(), 35 - price);
  const json& next = dumps[2];
  EXPECT_EQ(next["scene"], "Game");
  EXPECT_EQ(next["userData"]["NowLevel"], 1);
  EXPECT_EQ(next["userData"]["Coin"], 0);
  EXPECT_EQ(next["map"]["index"], 1);
  EXPECT_EQ(next["userData"]["allMapLevelData"][0]["payNum"], 70);
  EXPECT_EQ(next["player"]["level"], 1) << "the avatar keeps its level on the new map";
}

// The text of an example script under scripts/ (empty when it is missing).
std::string ExampleScript(const std::string& name) {
  // parent_path drops the last component, so PANMIRE_ASSETS must not end in a slash: "/a/assets"
  // leads to "/a/scripts", but "/a/assets/" would lead to "/a/assets/scripts".
  fs::path file = fs::path(PANMIRE_ASSETS).parent_path() / "scripts" / name;
  // A non-fatal check: with the file missing, the caller still goes on, with an empty script.
  EXPECT_TRUE(fs::is_regular_file(file)) << file;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(EndToEnd, TheFirstMapExampleScriptStillUpgradesTheAvatar) {
  PastTutorial();
  auto dumps = Play(ExampleScript("first-map.script"));
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["player"]["level"], 0);
  EXPECT_EQ(dumps[1]["player"]["level"], 1);
}

// The pad of `kind` and `index` with `tag` in a dump; null when there is none.
json PadOf(const json& dump, const std::string& tag, const std::string& kind, int index) {
  // Tag, kind and index are all needed, since machines and desks share the "Unlock" tag. Looking
  // up a key on the returned null gives null, which equals neither true nor a number, so a missing
  // pad fails the comparison instead of throwing.
  for (const auto& p : dump["map"]["pads"])
    if (p["tag"] == tag && p["kind"] == kind && p["index"] == index) return p;
  return nullptr;
}

TEST_F(EndToEnd, TheFirstMachineScriptBuildsTheBigDumplingMachine) {
  auto dumps = Play(ExampleScript("first-machine.script"));
  ASSERT_EQ(dumps.size(), 2u);
  const json& start = dumps[0];
  ASSERT_EQ(start["map"]["machines"].size(), 1u);
  EXPECT_EQ(start["map"]["machines"][0]["kind"], "BigDumpling_Machine");
  EXPECT_EQ(start["map"]["machines"][0]["visible"], false);
  json pad = PadOf(start, "Unlock", "Machine", 0);
  ASSERT_TRUE(pad.is_object());
  EXPECT_EQ(pad["visible"], true);
  EXPECT_EQ(pad["left"], 10);
  EXPECT_EQ(PadOf(start, "Unlock", "Desk", 0)["visible"], false) << "the machine comes first";

  const json& built = dumps[1];
  const json& m = built["map"]["machines"][0];
  EXPECT_EQ(m["visible"], true);
  EXPECT_EQ(m["level"], 0);
  EXPECT_EQ(m["raw"], 0);
  EXPECT_EQ(m["out"], 0);
  EXPECT_EQ(PadOf(built, "Unlock", "Machine", 0)["visible"], false);
  // The same payment is seen from two sides: the pad's remainder falls from 10 to 0, and the saved
  // unlock pay further down reads 10.
  EXPECT_EQ(PadOf(built, "Unlock", "Machine", 0)["left"], 0);
  // Building the machine opens the first desk only; the second stays closed.
  EXPECT_EQ(PadOf(built, "Unlock", "Desk", 0)["visible"], true);
  EXPECT_EQ(PadOf(built, "Unlock", "Desk", 1)["visible"], false);
  EXPECT_EQ(PadOf(built, "MachineUp", "BigDumpling_Machine", 0)["visible"], false)
      << "the tutorial keeps the upgrade closed until its last step";
  EXPECT_EQ(built["userData"]["Coin"], 0);
  const json& level = built["userData"]["allMapLevelData"][0];
  EXPECT_EQ(level["unlockData"]["allMachineUnlockPay"][0], 10);
  EXPECT_EQ(level["machine1"]["isUnlock"], true);
}

TEST_F(EndToEnd, TheWheatFieldExampleScriptPutsWheatOnTheStack) {
  auto dumps = Play(ExampleScript("wheat-field.script"));
  ASSERT_EQ(dumps.size(), 2u);
  const json& start = dumps[0]["map"]["farms"];
  const json& after = dumps[1]["map"]["farms"];
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0]["kind"], "Wheat_Farm");
  EXPECT_TRUE(dumps[0]["player"]["stack"].empty());
  EXPECT_EQ(dumps[1]["player"]["stack"], json({"wheat", "wheat"}));
  // The two sheaves carried are the two the field lost. This holds only while nothing ripens
  // between the dumps.
  EXPECT_EQ(after[0]["ready"].get<int>(), start[0]["ready"].get<int>() - 2);
}

// The spots a script walks to (`walk @SPOT`); a walk to a written floor
// point fails the test.
std::set<std::string> SpotsWalkedTo(const std::string& script) {
  std::set<std::string> spots;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("walk ", 0) != 0) continue;
    std::string to = line.substr(5);
    EXPECT_EQ(to.rfind('@', 0), 0u) << "a written coordinate: " << line;
    spots.insert(to.substr(1));
  }
  return spots;
}

// scripts/first-dishes.script: everything through the joystick, from a fresh
// save, every walk to a station's spot as the dump shows it: each station of
// the first map given to and taken from, the first dishes cooked and served.
TEST_F(EndToEnd, TheFirstDishesScriptTurnsWheatIntoDumplingsOnTheStack) {
  std::string script = ExampleScript("first-dishes.script");
  EXPECT_EQ(
      SpotsWalkedTo(script),
      (std::set<std::string>{"coinPiles/0/out", "pads/Unlock/Machine/0/in", "pads/Unlock/Desk/0/in", "farms/0/out",
                             "machines/0/in", "machines/0/out", "desks/0/in", "desks/0/out", "pads/Throw/in"}));
  auto dumps = Play(script);
  ASSERT_EQ(dumps.size(), 7u);
  const json& wheat = dumps[0];
  ASSERT_FALSE(wheat["player"]["stack"].empty());
  for (const json& k : wheat["player"]["stack"]) EXPECT_EQ(k, "wheat");
  EXPECT_EQ(wheat["map"]["machines"][0]["visible"], true);
  EXPECT_EQ(wheat["map"]["machines"][0]["raw"], 0);

  const json& fed = dumps[1]["map"]["machines"][0];
  EXPECT_TRUE(dumps[1]["player"]["stack"].empty()) << "every sheaf went into the machine";
  EXPECT_GT(fed["raw"].get<int>() + fed["dealing"].get<int>(), 0);

  const json& dishes = dumps[2];
  ASSERT_FALSE(dishes["player"]["stack"].empty());
  for (const json& k : dishes["player"]["stack"]) EXPECT_EQ(k, "bigDumpling");
  size_t given = wheat["player"]["stack"].size();
  const json& m = dishes["map"]["machines"][0];
  EXPECT_EQ(
      dishes["player"]["stack"].size() + m["raw"].get<size_t>() + m["dealing"].get<size_t>() + m["out"].get<size_t>(),
      given)
      << "one dumpling per sheaf, none lost";

  const json &served = dumps[3], &paid = dumps[4];
  EXPECT_LT(served["player"]["stack"].size(), dishes["player"]["stack"].size()) << "the desk took a dumpling";
  EXPECT_GT(paid["userData"]["Coin"].get<int>(), dishes["userData"]["Coin"].get<int>()) << "the bill was collected";
  EXPECT_EQ(dumps[5]["player"]["stack"], json({"wheat"}));
  EXPECT_TRUE(dumps[6]["player"]["stack"].empty()) << "the bin took the sheaf";
}

// The store, no-ads, skins and settings buttons fold behind the HUD's menu:
// the dump still names them (where they show once the menu opens, and the
// menu that opens it) and a script's click reaches them through the menu,
// which closes again once one is pressed.
TEST_F(EndToEnd, TheMenuFoldsTheRareButtonsAndScriptsStillReachThem) {
  const std::string menu = "Game/Canvas/AllUI/Menu", settings = "Game/Canvas/AllUI/Buttons/Settings";
  const std::string close = "Game/Canvas/Panels/SettingUI/Content/Header/Close";
  auto dumps =
      Play("wait 5\ndump folded\nclick " + menu + "\nwait 0.2\ndump open\nclick " + settings +
           "\nwait 0.5\ndump closed\nclick " + close + "\nwait 0.5\nclick " + settings + "\nwait 0.5\ndump again\n");
  ASSERT_EQ(dumps.size(), 4u);
  const json &folded = dumps[0]["ui"], &open = dumps[1]["ui"], &closed = dumps[2]["ui"];
  for (const char* b : {"Store", "NoAds", "Skins", "Settings"}) {
    std::string path = std::string("Game/Canvas/AllUI/Buttons/") + b;
    EXPECT_EQ(folded["folded"].value(path, ""), menu) << path;
    ASSERT_TRUE(folded["buttons"].contains(path)) << path;
    EXPECT_EQ(open["buttons"][path], folded["buttons"][path]) << path << ": where the open menu shows it";
  }
  EXPECT_TRUE(open["folded"].empty());
  // Pressing a button of the menu closes it; the panel it opens covers the
  // menu, so nothing folded can be pressed until the panel goes.
  EXPECT_EQ(closed["panels"], json::array({"SettingUI"}));
  EXPECT_TRUE(closed["folded"].empty());
  EXPECT_FALSE(closed["buttons"].contains(settings));
  // A click while the menu is closed opens it first.
  EXPECT_EQ(dumps[3]["ui"]["panels"], json::array({"SettingUI"}));
}

// Headless the dump has a "screen" section only for a size given with
// --screen (or the script's screen command): where each HUD button and each
// text or bubble over the game sits, in pixels from the top left.
TEST_F(EndToEnd, TheScreenSectionIsThereHeadlessForTheSizeAsked) {
  auto plain = Play("wait 1\ndump\n");
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_TRUE(plain[0]["screen"].is_null());
  auto dumps = Play("wait 5\ndump upright\nscreen 844x390\nwait 1\ndump sideways\n", 0, "--screen 390x844");
  ASSERT_EQ(dumps.size(), 2u);
  for (const auto& [d, w, h] : {std::tuple{dumps[0], 390, 844}, std::tuple{dumps[1], 844, 390}}) {
    const json& screen = d["screen"];
    EXPECT_EQ(screen["width"], w);
    EXPECT_EQ(screen["height"], h);
    bool menu = false, text = false;
    for (const auto& item : screen["items"]) {
      const auto& r = item["rect"];
      EXPECT_TRUE(item["kind"] == "button" || item["kind"] == "text" || item["kind"] == "bubble") << item.dump();
      EXPECT_GT(r[2].get<double>(), 0) << item.dump();
      EXPECT_LT(r[0].get<double>(), w) << item.dump();
      EXPECT_LT(r[1].get<double>(), h) << item.dump();
      if (item["name"] == "Game/Canvas/AllUI/Menu") {
        menu = true;
        EXPECT_EQ(item["kind"], "button");
        EXPECT_GT(r[0].get<double>() + r[2].get<double>(), w - 60) << "at the top right";
        EXPECT_LT(r[1].get<double>(), 60);
      }
      text |= item["kind"] == "text" && item["name"].get<std::string>().rfind("Game/MapNode/", 0) == 0;
    }
    EXPECT_TRUE(menu);
    EXPECT_TRUE(text) << "the floor's texts (pad prices) are listed";
  }
}

TEST_F(EndToEnd, WalkStopsWhereItWasSent) {
  auto dumps = Play("wait 5\nwalk 1.5 -4\ndump\n");
  ASSERT_EQ(dumps.size(), 1u);
  const json& pos = dumps[0]["player"]["pos"];
  // Adding 4 to z measures from the target z of -4. The walk may end slightly short: stopping at
  // (1.7, -3.8) is about 0.28 away and passes.
  EXPECT_NEAR(std::hypot(pos[0].get<double>() - 1.5, pos[2].get<double>() + 4), 0, 0.36) << pos.dump();
  EXPECT_EQ(dumps[0]["player"]["canMove"], false);
}

// A spot the dump does not have, or none at all, ends the run with status 2
// and says what is wrong, before the avatar moves.
TEST_F(EndToEnd, WalkToASpotThatIsNotThereFailsWithAClearMessage) {
  struct Case {
    const char* walk;
    const char* says;
  } cases[] = {
      {"walk @machines/3/in", "no entry of map/machines is \"3\""},
      {"walk @pads/Unlock/in", "holds 5 that fit"},
      {"walk @farms/0/in", "has no \"in\" spot now"},
      {"walk @truck/out", "not a station"},
      {"walk 5", "expects X Z or @SPOT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk);
    auto dumps = Play(std::string("wait 5\n") + c.walk + "\ndump never\n", 2);
    EXPECT_TRUE(dumps.empty());
    std::string err = ReadAll(dir / "stderr.txt");
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    fs::remove_all(dir / "save");
    fs::create_directories(dir / "save");
  }
}

TEST_F(EndToEnd, WalkIntoAWallFailsWithAClearMessage) {
  // An unreachable target ends the script with exit status 2, so the dump after it never runs and
  // no lines come back.
  auto dumps = Play("wait 5\nwalk 0 80\ndump never\n", 2);
  EXPECT_TRUE(dumps.empty());
  std::string err = ReadAll(dir / "stderr.txt");
  // The message gives the target with two decimals, so the numbers here must be written the same
  // way.
  EXPECT_NE(err.find("could not reach (0.00, 80.00)"), std::string::npos) << err;
}

// scripts/boosts.script from the start of map 3 (advert-free: no
// interstitial in the way) with the wheel on: a pick-up is taken and its
// offer accepted for free, the double coins run with their end time and end
// on time; the wheel spins free once, then asks for coins or an advert, and
// takes 100 coins; a restart keeps all of it.
TEST_F(EndToEnd, BoostsAndTheWheelFromTheStartOfMapThree) {
  json save = json::parse(ReadAll(fs::path(PANMIRE_TEST_DATA) / "balance/fixtures/map3-start.save.json"));
  save["GameData"]["isNoAD"] = true;
  std::ofstream(dir / "save" / "save.json") << save.dump();
  std::ofstream(dir / "remote.json") << R"({"ShowLuckRotate": "1"})";
  auto dumps = Play(ExampleScript("boosts.script"), 0, "--remote-config '" + (dir / "remote.json").string() + "'");
  ASSERT_EQ(dumps.size(), 10u);
  auto at = [&](const char* label) -> const json& {
    for (const json& d : dumps)
      if (d["label"] == label) return d;
    ADD_FAILURE() << "no dump " << label;
    return dumps[0];
  };
  bool doubleCoin = false;
  for (const json& p : at("pickups")["map"]["pickups"]) doubleCoin = doubleCoin || p["kind"] == "doubleCoin";
  EXPECT_TRUE(doubleCoin) << at("pickups")["map"]["pickups"].dump();
  EXPECT_EQ(at("offer")["ui"]["panels"], json::array({"DoubleCoinUI"}));
  for (const json& p : at("offer")["map"]["pickups"]) EXPECT_NE(p["kind"], "doubleCoin") << "touched: used up";
  const json& running = at("running")["boosts"]["doubleCoin"];
  ASSERT_TRUE(running.is_object()) << at("running")["boosts"].dump();
  const int64_t end = running["end"];
  EXPECT_NEAR(static_cast<double>(end), 1767225600.0 + at("offer")["t"].get<double>() + 180, 1.0);
  EXPECT_NEAR(running["left"].get<double>(), 180, 1.0);
  EXPECT_EQ(at("running")["userData"]["doubleCoinTimer"], end) << "saved with the grant";
  EXPECT_FALSE(at("running")["userData"]["canFreeDoubleCoin"]);
  EXPECT_NEAR(at("half")["boosts"]["doubleCoin"]["left"].get<double>(), 90, 1.0);
  EXPECT_EQ(at("half")["boosts"]["doubleCoin"]["end"], end);
  EXPECT_TRUE(at("ended")["boosts"].empty()) << "ended on time";

  const json& wheel = at("wheel");
  EXPECT_EQ(wheel["wheel"]["open"], true);
  EXPECT_EQ(wheel["wheel"]["freeNum"], 1);
  EXPECT_TRUE(wheel["ui"]["buttons"].contains("Game/Canvas/LuckView/AllLuckBtn/FreeLuck"));
  EXPECT_FALSE(wheel["ui"]["buttons"].contains("Game/Canvas/LuckView/AllLuckBtn/CoinLuck"));
  const json& spun = at("spun");
  EXPECT_EQ(spun["wheel"]["freeNum"], 0);
  EXPECT_EQ(spun["wheel"]["spins"], 1);
  EXPECT_EQ(spun["ui"]["panels"], json::array({"LuckRotateUI", "TakePriceUI"}));
  EXPECT_EQ(spun["userData"]["Money"], 10) << "a fresh save's first spin pays the best cash prize";
  EXPECT_NE(spun["wheel"]["slots"], wheel["wheel"]["slots"]) << "six new slots";
  const json& asks = at("asks")["ui"]["buttons"];
  EXPECT_FALSE(asks.contains("Game/Canvas/LuckView/AllLuckBtn/FreeLuck"));
  EXPECT_TRUE(asks.contains("Game/Canvas/LuckView/AllLuckBtn/CoinLuck"));
  EXPECT_TRUE(asks.contains("Game/Canvas/LuckView/AllLuckBtn/ADLuck"));
  const json& paid = at("paid");
  EXPECT_EQ(paid["wheel"]["spins"], 2);
  const json& prize = at("asks")["wheel"]["slots"][paid["wheel"]["lastSlot"].get<size_t>()];
  const int won = prize["kind"] == "Coin" ? std::stoi(prize["value"].get<std::string>()) : 0;
  EXPECT_EQ(paid["userData"]["Coin"].get<int>(), at("asks")["userData"]["Coin"].get<int>() - 100 + won);

  const json& again = at("restarted");
  EXPECT_EQ(again["wheel"]["freeNum"], 0);
  EXPECT_EQ(again["wheel"]["spins"], 2);
  EXPECT_EQ(again["wheel"]["slots"], paid["wheel"]["slots"]);
  EXPECT_EQ(again["userData"]["Money"], 10);
  EXPECT_EQ(again["userData"]["doubleCoinTimer"], end);
  EXPECT_FALSE(again["userData"]["canFreeDoubleCoin"]);
  EXPECT_EQ(again["userData"]["Coin"], paid["userData"]["Coin"]);
}

}  // namespace

namespace {

// The test store through the script commands: a purchase left pending across
// a restart is granted once when it is completed, and the store's sheet and
// account are in the dump; leaving the foreground lists the reminders.
TEST_F(EndToEnd, APendingPurchaseOutlivesARestartAndIsGrantedOnce) {
  auto lines = Play(
      "wait 4\n"
      "click Game/Canvas/AllUI/Buttons/Store\nwait 0.5\n"
      "click Game/Canvas/Panels/StoreUI/Content/NoAds/Package/Buy\nwait 0.1\n"
      "dump sheet\n"
      "store pending\nwait 0.2\ndump pending\n"
      "restart\nwait 4\ndump restarted\n"
      "store complete\nwait 0.2\ndump granted\n"
      "restart\nwait 4\ndump again\n"
      "focus lost\ndump away\nfocus back\n");
  ASSERT_EQ(lines.size(), 6u);
  const json& sheet = lines[0]["store"];
  EXPECT_EQ(sheet["sheet"]["id"], "com.quillbrook.panmire.global.package");
  EXPECT_EQ(lines[0]["ui"]["panels"], json::array({"StoreUI"}));
  for (int i : {1, 2}) {
    EXPECT_EQ(lines[i]["store"]["pending"], json::array({"com.quillbrook.panmire.global.package"})) << i;
    EXPECT_EQ(lines[i]["userData"]["isNoAD"], false) << i;
  }
  for (int i : {3, 4}) {
    EXPECT_EQ(lines[i]["userData"]["isNoAD"], true) << i;
    EXPECT_EQ(lines[i]["userData"]["Rock"], 300) << i;
    EXPECT_EQ(lines[i]["store"]["pending"], json::array()) << i;
    EXPECT_EQ(lines[i]["store"]["owned"], json::array({"com.quillbrook.panmire.global.package"})) << i;
  }
  EXPECT_EQ(lines[5]["reminders"].size(), 7u);
}

TEST_F(EndToEnd, StoreCommandsSayWhatIsMissing) {
  Play("wait 1\nstore approve\n", 2);
  EXPECT_NE(ReadAll(dir / "stderr.txt").find("no purchase is on the test store's sheet"), std::string::npos);
  Play("wait 1\nstore complete\n", 2);
  EXPECT_NE(ReadAll(dir / "stderr.txt").find("no purchase waits for approval"), std::string::npos);
  Play("wait 1\nstore refund\n", 2);
  EXPECT_NE(ReadAll(dir / "stderr.txt").find("expects approve, decline, pending or complete"), std::string::npos);
}

}  // namespace
