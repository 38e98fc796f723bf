#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "FakeServices.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The built binary, headless, against the fake outside services.
class OnlineRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pm_online_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Runs `script` with `args` and returns the dump lines; the exit status must be `expect`.
  std::vector<json> Play(const std::string& script, const std::string& args, int expect = 0) {
    std::ofstream(dir / "run.script") << script;
    std::string cmd = std::string("'") + PANMIRE_BINARY + "' --headless --clock 1767225600 --save-dir '" +
                      (dir / "save").string() + "' --script '" + (dir / "run.script").string() + "' --dump '" +
                      (dir / "dump.jsonl").string() + "' " + args + " 2>'" + (dir / "stderr.txt").string() + "'";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == expect) << ReadAll(dir / "stderr.txt");
    std::vector<json> lines;
    std::ifstream in(dir / "dump.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  // Every event the game wrote to its local analytics file, as "service event".
  std::vector<std::string> LocalEvents() {
    std::vector<std::string> out;
    std::ifstream in(dir / "save" / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      json e = json::parse(line);
      out.push_back(e["service"].get<std::string>() + " " + e["event"].get<std::string>());
    }
    return out;
  }
  static std::vector<std::string> Names(const json& events) {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e["service"].get<std::string>() + " " + e["event"].get<std::string>());
    return out;
  }
  static int NextLevelPrice(const json& dump) {
    for (auto& p : dump["map"]["pads"])
      if (p["tag"] == "NextLevel") return p["left"];
    return -1;
  }

  FakeServices server;
  fs::path dir;
};

TEST_F(OnlineRun, RemoteValuesAreAppliedAndEveryEventReachesTheCollectorOnce) {
  server.Serve("/params", {{"NextLevelPay", "80,320,470,610,610"}, {"ShowLuckRotate", 1}, {"EatSpeed", -3}});
  std::string args = "--remote-url '" + server.Url("/params") + "' --analytics-url '" + server.Url("/collect") + "'";
  // The map's start, the rewarded button of the Coins x2 offer on screen (opened from the HUD, then closed) and a
  // HUD button are events; then quiet long enough for the last batch.
  auto dumps = Play(
      "wait 5\ndump applied\nclick Game/Canvas/AllUI/DoubleCoin\nwait 0.5\n"
      "click Game/Canvas/DoubleCoinUI/Content/Close\nwait 0.5\nclick Game/Canvas/AllUI/Buttons/Skins\nwait 4\n",
      args);
  ASSERT_FALSE(dumps.empty());
  const json& remote = dumps[0]["remote"];
  EXPECT_TRUE(remote["ready"]);
  EXPECT_EQ(remote["values"]["ShowLuckRotate"], "1");
  EXPECT_EQ(remote["values"]["EatSpeed"], "1");
  ASSERT_EQ(remote["rejected"].size(), 1u);
  EXPECT_EQ(remote["rejected"][0]["key"], "EatSpeed");
  EXPECT_EQ(NextLevelPrice(dumps[0]), 80);
  // What went to the collector is what the game logged on the device, in the same order, each once.
  json events = server.CollectedEvents();
  EXPECT_EQ(Names(events), LocalEvents());
  EXPECT_EQ(Names(events), (std::vector<std::string>{"Umeng stage_start", "Umeng ad_button_show", "Umeng click_skin"}));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1]["params"]["ad_position"], "double_coin");
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i]["seq"], i + 1);
}

TEST_F(OnlineRun, EventsOfARunWithoutTheCollectorArriveInTheNextRun) {
  int port = server.port();
  server.Stop();
  std::string args = "--analytics-url '" + server.Url("/collect") + "'";
  Play("wait 10\n", args);
  EXPECT_TRUE(fs::exists(dir / "save" / "analytics-queue.jsonl"));
  size_t firstRun = LocalEvents().size();
  ASSERT_GT(firstRun, 0u);
  server.Start(port);
  Play("wait 10\n", args);
  json events = server.CollectedEvents();
  EXPECT_EQ(Names(events), LocalEvents());
  EXPECT_GT(events.size(), firstRun);
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i]["seq"], i + 1);
  // The remote parameters were never asked for: the built-in ones stand.
  EXPECT_TRUE(server.Requests().size() >= 1);
  for (auto& r : server.Requests()) EXPECT_EQ(r["path"], "/collect");
}

TEST_F(OnlineRun, TheSheetCommandReadsARangeFromTheServiceAddress) {
  auto dumps = Play("sheet k3v9qa A1:B2\n", "--sheet-url '" + server.Url("") + "'");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["label"], "sheet");
  EXPECT_EQ(dumps[0]["sheet"]["rows"], json::parse(R"([["KFC", 7], ["Sushi", 9]])"));
  // Without a secret in the environment the token request still goes out (with an empty one).
  EXPECT_EQ(server.Requests()[0]["body"], R"({"app_id":"cli_a4f19c2e7b83d605","app_secret":""})");
}

TEST_F(OnlineRun, AddressesThatAreNotWebAddressesAreRefused) {
  for (const std::string& args :
       {std::string("--remote-url file:///etc/passwd"), std::string("--analytics-url ftp://x/"),
        std::string("--sheet-url 'http://'"), "--remote-url " + server.Url("/p") + " --remote-config /dev/null"}) {
    SCOPED_TRACE(args);
    Play("wait 1\n", args, 2);
    std::string err = ReadAll(dir / "stderr.txt");
    EXPECT_NE(err.find("--"), std::string::npos) << err;
  }
  std::string help = std::string("'") + PANMIRE_BINARY + "' --help > '" + (dir / "help.txt").string() + "'";
  ASSERT_EQ(std::system(help.c_str()), 0);
  std::string text = ReadAll(dir / "help.txt");
  for (const char* s : {"--remote-url URL", "--analytics-url URL", "--sheet-url URL", "sheet ID RANGE"})
    EXPECT_NE(text.find(s), std::string::npos) << s;
}

}  // namespace
