#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../engine/TempDir.h"

// The built-in player runs the real binary from a fresh save: it must open
// the first map's pads in the map's own reveal order and reach the next map,
// whatever way the map is laid out.
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

json ReadJson(const fs::path& p) { return json::parse(ReadAll(p)); }

void WriteJson(const fs::path& p, const json& j) { std::ofstream(p) << j.dump(1); }

struct RunResult {
  int status = -1;
  json last;        // the dump line written when the run ended
  std::string err;  // standard error: the summary
};

RunResult Autoplay(const TempDir& dir, const std::string& name, const std::string& args) {
  fs::path save = dir.path / (name + "-save"), dump = dir.path / (name + ".jsonl"), err = dir.path / (name + ".err");
  std::string cmd = std::string("'") + PANMIRE_BINARY + "' --headless --autoplay --save-dir '" + save.string() +
                    "' --dump '" + dump.string() + "' " + args + " 2>'" + err.string() + "' >/dev/null";
  RunResult r;
  int st = std::system(cmd.c_str());
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.err = ReadAll(err);
  std::ifstream in(dump);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) r.last = json::parse(line);
  return r;
}

// What the run opened on the first map, in order.
std::vector<std::string> OpenedOnFirstMap(const json& summary) {
  std::vector<std::string> out;
  for (const auto& o : summary["opened"])
    if (o["map"] == 0) out.push_back(o["what"]);
  return out;
}

double MapReachedAt(const json& summary, int index) {
  for (const auto& m : summary["maps"])
    if (m["index"] == index) return m["t"];
  return -1;
}

// The first map's reveal sequence as the configuration lists it ("desk 2", ...).
std::vector<std::string> RevealSequence(const json& matter) {
  std::vector<std::string> out;
  for (const auto& e : matter["allMap"][0]["unlockConfig"]["config"])
    out.push_back((e["kind"] == "Machine" ? "machine " : "desk ") + std::to_string(e["index"].get<int>()));
  return out;
}

}  // namespace

TEST(AutoplayRunTest, OpensTheFirstMapInItsRevealOrderAndReachesTheNextOnAnyLayout) {
  struct Case {
    const char* name;
    std::function<void(json& map, json& matter)> change;
  };
  const Case cases[] = {
      {"shipped", [](json&, json&) {}},
      // Every station, pad and wall somewhere else: only the map's own lists and spots lead the bot.
      {"turned",
       [](json& map, json&) {
         map["rotation"] = {0, 150, 0};
       }},
      // A smaller restaurant: the last desk and its pad are not in the map's lists nor in the sequence.
      {"three desks",
       [](json& map, json& matter) {
         json& fields = map["components"][0];
         fields["desks"].erase(fields["desks"].size() - 1);
         fields["desksUnlock"].erase(fields["desksUnlock"].size() - 1);
         json& sequence = matter["allMap"][0]["unlockConfig"]["config"];
         sequence.erase(sequence.size() - 1);
       }},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path assets = dir.path / (std::string(c.name) + "-assets");
    fs::copy(PANMIRE_ASSETS, assets, fs::copy_options::recursive);
    json map = ReadJson(assets / "maps/map0.json"), matter = ReadJson(assets / "config/Matter.json");
    c.change(map, matter);
    WriteJson(assets / "maps/map0.json", map);
    WriteJson(assets / "config/Matter.json", matter);
    RunResult r = Autoplay(dir, c.name, "--assets '" + assets.string() + "' --until 600");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(r.last.contains("autoplay")) << r.err;
    EXPECT_EQ(r.last["userData"]["NowLevel"], 1) << r.err;
    std::vector<std::string> expected = RevealSequence(matter);
    std::vector<std::string> opened = OpenedOnFirstMap(r.last["autoplay"]);
    opened.resize(std::min(opened.size(), expected.size() + 1));
    expected.push_back("map 1");
    EXPECT_EQ(opened, expected) << r.err;
    EXPECT_GT(MapReachedAt(r.last["autoplay"], 1), 0) << r.err;
  }
}

TEST(AutoplayRunTest, AFreshSaveReachesMapOneWithinThreeToSixMinutesOfGameTime) {
  TempDir dir;
  // Seven minutes: past the window, and short of what map 1 takes.
  RunResult r = Autoplay(dir, "fresh", "--until 420");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last["userData"]["NowLevel"], 1) << r.err;
  double t = MapReachedAt(r.last["autoplay"], 1);
  EXPECT_GE(t, 180.0) << r.err;
  EXPECT_LE(t, 360.0) << r.err;
  // The readable summary on standard error tells the same story.
  EXPECT_NE(r.err.find("on map 1 (reached at"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("earned"), std::string::npos) << r.err;
}

TEST(AutoplayRunTest, TheSameSeedPlaysTheSameGame) {
  TempDir dir;
  RunResult a = Autoplay(dir, "a", "--seed 7 --until 240");
  RunResult b = Autoplay(dir, "b", "--seed 7 --until 240");
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_FALSE(a.last["autoplay"]["opened"].empty());
  EXPECT_EQ(a.last["autoplay"], b.last["autoplay"]);
  EXPECT_EQ(a.last["player"], b.last["player"]);
}

TEST(AutoplayRunTest, AScriptThatSteersTakesTheJoystickFromTheBotWhileItRuns) {
  TempDir dir;
  std::ofstream(dir.path / "walk.script") << "wait 8\nwalk @machines/0/out\ndump walked\nwait 20\n";
  RunResult r = Autoplay(dir, "walk", "--script '" + (dir.path / "walk.script").string() + "'");
  // The walk arrived (a failed walk ends the run with status 2), then the bot played on.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GT(r.last["autoplay"]["time"].get<double>(), 27.0);
  EXPECT_FALSE(r.last["autoplay"]["opened"].empty()) << r.err;
}

// Map 3 with every pad paid and 200 coins: the bot buys whole levels, each
// a purchase of its own. Standing on after a level was bought put the rest
// of the coins into the next, dearer level, one the bot had not chosen.
TEST(AutoplayRunTest, AnUpgradeBoughtIsOneLevelAndTheRestOfTheCoinsStayForOtherPurchases) {
  TempDir dir;
  fs::create_directories(dir.path / "upgrades-save");
  fs::copy_file(fs::path(PANMIRE_TEST_DATA) / "autoplay/fixtures/map3-open-200-coins.save.json",
                dir.path / "upgrades-save/save.json");
  RunResult r = Autoplay(dir, "upgrades", "--until 40");
  ASSERT_EQ(r.status, 0) << r.err;
  const json& map3 = r.last["userData"]["allMapLevelData"][3];
  int levels = 0;
  for (const char* station : {"farm1", "farm2", "farm3", "machine1", "machine2", "machine3", "worker", "waiter"}) {
    SCOPED_TRACE(station);
    EXPECT_EQ(map3[station]["pay"], 0) << "coins left in a level not bought";
    levels += map3[station]["level"].get<int>();
  }
  EXPECT_GE(levels, 3) << r.err;
}

// A script steers the avatar into the no-ads seller on map 3: his talk covers
// the screen, and the bot says no thanks (nothing bought) and plays on.
TEST(AutoplayRunTest, TheBotDeclinesTheSellerWhenHeTalks) {
  TempDir dir;
  fs::create_directories(dir.path / "seller-save");
  fs::copy_file(fs::path(PANMIRE_TEST_DATA) / "autoplay/fixtures/map3-open-200-coins.save.json",
                dir.path / "seller-save/save.json");
  std::ofstream(dir.path / "seller.script")
      << "wait 6\nwalk -5.98 -15.6\njoy 180 1 0.6\nwait 0.5\ndump talking\nwait 12\n";
  RunResult r = Autoplay(dir, "seller", "--script '" + (dir.path / "seller.script").string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(dir.path / "seller.jsonl");
  json talking;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && json::parse(line).value("label", "") == "talking") talking = json::parse(line);
  ASSERT_FALSE(talking.is_null());
  ASSERT_EQ(talking["map"]["seller"]["talking"], true);
  EXPECT_EQ(talking["ui"]["panels"], json::array({"NoADUI"}));
  EXPECT_EQ(r.last["map"]["seller"]["talking"], false);
  EXPECT_EQ(r.last["ui"]["panels"], json::array());
  EXPECT_EQ(r.last["userData"]["isNoAD"], false);
  EXPECT_EQ(r.last["store"]["sheet"], nullptr);
}
