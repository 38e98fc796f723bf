#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/TempDir.h"

namespace {

using nlohmann::json;

// One appearance of an advert on screen, from the dump lines.
struct Appearance {
  std::string kind;
  double from = 0, to = -1;
};

// The built-in player plays headless with the first automatic interstitial
// 20 s after the online parameters arrive and the next every 30 s; a dump
// line every half second.
class AutomaticInterstitialRunTest : public ::testing::Test {
 protected:
  std::vector<json> Play(const std::string& script, const std::string& args) {
    std::ofstream(dir.path / "remote.json") << R"({"inter_FirstTime": 20, "inter_Time": 30})";
    std::ofstream(dir.path / "s.txt") << script;
    std::string cmd = std::string(PANMIRE_BINARY) + " --headless --autoplay --save-dir " +
                      (dir.path / "save").string() + " --remote-config " + (dir.path / "remote.json").string() +
                      " --dump-every 0.5 --dump " + (dir.path / "d.jsonl").string() + " --script " +
                      (dir.path / "s.txt").string() + " " + args + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<json> lines;
    std::ifstream in(dir.path / "d.jsonl");
    for (std::string l; std::getline(in, l);)
      if (!l.empty()) lines.push_back(json::parse(l));
    return lines;
  }
  // Each stretch of dump lines with the same advert on screen.
  static std::vector<Appearance> Appearances(const std::vector<json>& lines) {
    std::vector<Appearance> out;
    std::string was;
    for (const json& l : lines) {
      const json& showing = l["advert"]["showing"];
      std::string now = showing.is_null() ? "" : showing.get<std::string>();
      if (now != was) {
        if (!was.empty()) out.back().to = l["t"];
        if (!now.empty()) out.push_back({now, l["t"].get<double>(), -1});
        was = now;
      }
    }
    return out;
  }
  TempDir dir;
};

TEST_F(AutomaticInterstitialRunTest, TheFirstComesAtInterFirstTimeThenOneEveryInterTime) {
  // The game scene starts at 1 s and reads the online parameters 3 s later.
  auto lines = Play("wait 130\n", "");
  ASSERT_FALSE(lines.empty());
  std::vector<Appearance> ads = Appearances(lines);
  ASSERT_EQ(ads.size(), 4u) << lines.back()["advert"].dump();
  const double due[] = {24, 54, 84, 114};
  for (size_t i = 0; i < ads.size(); ++i) {
    SCOPED_TRACE("interstitial " + std::to_string(i + 1));
    EXPECT_EQ(ads[i].kind, "interstitial");
    // When the avatar is not being steered at that moment, it waits for the next step that it is.
    EXPECT_GE(ads[i].from, due[i]);
    EXPECT_LE(ads[i].from, due[i] + 3);
    EXPECT_GE(ads[i].to - ads[i].from, 2.5) << "it plays its 3 s";
  }
  EXPECT_EQ(lines.back()["advert"]["shown"]["interstitial"], 4);
  EXPECT_EQ(lines.back()["advert"]["placement"], nullptr);
}

TEST_F(AutomaticInterstitialRunTest, NoneComesWhileAnotherAdvertIsOnScreen) {
  // A saved game whose free Coins x2 is used up: its offer asks for an advert.
  Play("wait 1\n", "");
  {
    std::ifstream in(dir.path / "save/save.json");
    json save = json::parse(in);
    save["GameData"]["canFreeDoubleCoin"] = false;
    std::ofstream(dir.path / "save/save.json", std::ios::trunc) << save.dump();
  }
  // Adverts play 20 s: the first interstitial is closed early (the pacing
  // wants 10 s after it), and the Coins x2 offer's rewarded advert, asked for
  // at 45 s, is on screen when the next interstitial is due at 54 s.
  auto lines = Play(
      "wait 28\nad finish\nwait 16.7\nclick Game/Canvas/AllUI/DoubleCoin\nwait 0.3\n"
      "click Game/Canvas/DoubleCoinUI/Content/ADBtn\nwait 60\n",
      "--ad-seconds 20");
  std::vector<Appearance> ads = Appearances(lines);
  ASSERT_EQ(ads.size(), 3u);
  EXPECT_EQ(ads[0].kind, "interstitial");
  EXPECT_LE(ads[0].to, 28.5);
  EXPECT_EQ(ads[1].kind, "rewarded");
  EXPECT_NEAR(ads[1].from, 45, 0.6);
  EXPECT_GE(ads[1].to, 66);
  EXPECT_TRUE(lines.back()["boosts"].contains("doubleCoin")) << "its reward was paid";
  for (const json& l : lines)
    if (l["t"] >= ads[1].from && l["t"] < ads[1].to) {
      EXPECT_EQ(l["advert"]["showing"], "rewarded");
      EXPECT_EQ(l["advert"]["shown"]["interstitial"], 1) << "an interstitial was shown at " << l["t"];
    }
  // Once it is over: 20 s of play after the reward was paid, and the player steering again.
  EXPECT_EQ(ads[2].kind, "interstitial");
  EXPECT_GE(ads[2].from, ads[1].to + 20);
  EXPECT_EQ(lines.back()["advert"]["shown"], (json{{"interstitial", 2}, {"rewarded", 1}}));
}

}  // namespace
