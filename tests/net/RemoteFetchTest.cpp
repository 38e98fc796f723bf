/*
 * Checks which remote parameters the game ends up with after fetching them over HTTP from the fake
 * server. A test sets the server's answer, then StartUpFrom installs the remote config, runs the
 * game's start-up and steps frames until FirebaseTool reports the fetch finished. One test mixes
 * good and bad values in a single answer; the other makes the whole fetch fail in several ways and
 * expects the built-in values.
 */
#include <gtest/gtest.h>

#include "NetWorld.h"
#include "core/GameSet.h"
#include "platform/engine/Log.h"
#include "platform/services/HttpRemoteConfig.h"
#include "publisher/FirebaseTool.h"

namespace {

using nlohmann::json;

class RemoteFetchTest : public NetWorld {
 protected:
  // Start-up with the remote parameters at `path` of the fake server, until the fetch is done.
  FirebaseTool& StartUpFrom(const std::string& path) {
    auto remote = std::make_unique<pm::HttpRemoteConfig>(server.Url(path));
    // Shorter than the 3 second delay of the "timeout" case below, so that answer comes too late.
    remote->timeoutSeconds = 1;
    pm::Services::Get().remoteConfig = std::move(remote);
    web().lockstep = true;
    GameSet::Instance().SetGameConfig();
    FirebaseTool& f = FirebaseTool::Instance();
    // At most 600 frames, 10 seconds of game time. UsesRemoteValues also turns true after a failed
    // fetch, so it tells that the fetch is over, not that it succeeded.
    for (int i = 0; i < 600 && !f.UsesRemoteValues(); ++i) Frame();
    EXPECT_TRUE(f.UsesRemoteValues());
    return f;
  }
};

TEST_F(RemoteFetchTest, ValidValuesAreUsedAndEachBadOneKeepsItsBuiltInValue) {
  server.Serve("/params", {{"inter_Time", 45},
                           {"LuckNum", "4"},
                           {"ShowLuckRotate", 1},
                           {"NextLevelPay", "-40,300,450,600,600"},
                           {"EatSpeed", -3},
                           {"GoodsData", "9,9"},
                           {"inter_FirstTime", 1e12},
                           {"IV2_MinTimeL", "NaN"},
                           {"ShowMoreGame", true},
                           {"NotOurs", "whatever"}});
  pm::LogCapture log;
  FirebaseTool& f = StartUpFrom("/params");
  EXPECT_EQ(f.GetInt("inter_Time", 0), 45);
  EXPECT_EQ(f.GetInt("LuckNum", 0), 4);
  EXPECT_EQ(f.GetString("ShowLuckRotate", ""), "1");
  EXPECT_EQ(f.GetString("NextLevelPay", ""), "70,300,450,600,600");
  EXPECT_EQ(f.GetString("EatSpeed", ""), "1");
  EXPECT_EQ(f.GetString("GoodsData", ""), f.mConfigDic["GoodsData"]);
  EXPECT_EQ(f.GetInt("inter_FirstTime", 0), 90);
  std::vector<std::string> refused;
  json dump = f.DumpJson();
  for (auto& r : dump["rejected"]) refused.push_back(r["key"]);
  const std::vector<std::string> bad = {"EatSpeed",     "GoodsData",    "IV2_MinTimeL",
                                        "NextLevelPay", "ShowMoreGame", "inter_FirstTime"};
  // The order counts too: capitals sort before small letters, so inter_FirstTime comes last.
  // NotOurs is absent, as an unknown key is not reported as rejected.
  EXPECT_EQ(refused, bad);
  EXPECT_EQ(f.GetInt("IV2_MinTimeL", 0), 15);
  EXPECT_EQ(f.GetString("ShowMoreGame", ""), "0");
  for (const std::string& key : bad) EXPECT_TRUE(log.Contains(key, pm::LogLevel::Error)) << key;
}

TEST_F(RemoteFetchTest, AFetchThatFailsLeavesTheGameAsItWas) {
  struct Case {
    const char* what;
    json route;
  };
  // The 500 and timeout bodies are valid on their own: if one were used, inter_Time would read 5
  // instead of 60.
  const Case cases[] = {
      {"junk body", {{"body", "this is not json"}}},
      {"not an object", {{"body", "[1, 2, 3]"}}},
      {"nested too deep", {{"body", "{\"a\":" + std::string(50, '[') + std::string(50, ']') + "}"}}},
      {"HTTP 500", {{"status", 500}, {"body", "{\"inter_Time\": 5}"}}},
      {"timeout", {{"delaySeconds", 3}, {"body", "{\"inter_Time\": 5}"}}},
      {"redirect loop", {{"redirectTo", "/params"}}},
      {"50 MB body", {{"bigBytes", 50 << 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // GoogleTest sets the fixture up once per test, so the world is rebuilt by hand for each case.
    // The server member lives on, and Set replaces its route.
    TearDown();
    SetUp();
    server.Set("/params", c.route);
    pm::LogCapture log;
    FirebaseTool& f = StartUpFrom("/params");
    EXPECT_EQ(f.GetInt("inter_Time", 0), 60);
    EXPECT_EQ(f.GetString("NextLevelPay", ""), "70,300,450,600,600");
    EXPECT_TRUE(f.DumpJson()["rejected"].empty());
    EXPECT_TRUE(log.Contains("RemoteConfig: http://127.0.0.1", pm::LogLevel::Error));
  }
}

}  // namespace
