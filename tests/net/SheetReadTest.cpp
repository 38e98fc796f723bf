#include <gtest/gtest.h>

#include <cstdlib>

#include "NetWorld.h"
#include "core/GameSet.h"
#include "core/SheetDataRead.h"
#include "core/SheetServiceSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"

namespace {

using nlohmann::json;

constexpr const char* kSecret = "S3cretS3cretS3cretS3cretS3cretAB";

class SheetReadTest : public NetWorld {
 protected:
  void SetUp() override {
    NetWorld::SetUp();
    setenv("PANMIRE_SHEET_APP_SECRET", kSecret, 1);
    SheetServiceSettings::SetServiceAddress(server.Url("/"));
    web().lockstep = true;
    driver = engine->activeScene().CreateNode("SheetDriver")->AddComponent<pm::Component>();
  }
  void TearDown() override {
    unsetenv("PANMIRE_SHEET_APP_SECRET");
    SheetServiceSettings::SetServiceAddress("");
    NetWorld::TearDown();
  }
  // Reads `where` of sheet `id` to the end; the rows, or null when the callback never came.
  json Read(const std::string& id, const std::string& where) {
    json rows;
    auto read = GameSet::Instance().GetData(id, where, [&rows](const json& r) { rows = r; });
    EXPECT_TRUE(read->Start(driver));
    EXPECT_FALSE(read->Start(driver)) << "a routine runs once";
    for (int i = 0; i < 20 && !read->done(); ++i) Frame();
    EXPECT_TRUE(read->done());
    return rows;
  }
  json RangeRequest() {
    for (auto& r : server.Requests())
      if (r["method"] == "GET") return r;
    return nullptr;
  }
  pm::Component* driver = nullptr;
};

TEST_F(SheetReadTest, TheTokenThenTheRangeAndItsRowsGoToTheCallback) {
  pm::LogCapture log;
  json rows = Read("k3v9qa", "A1:B2");
  EXPECT_EQ(rows, json::parse(R"([["KFC", 7], ["Sushi", 9]])"));
  json seen = server.Requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0]["method"], "POST");
  EXPECT_EQ(seen[0]["path"], SheetServiceSettings::kTokenPath);
  // The body in its key order, the id from the shipped settings and the secret from the environment.
  EXPECT_EQ(seen[0]["body"], std::string(R"({"app_id":"cli_a4f19c2e7b83d605","app_secret":")") + kSecret + "\"}");
  EXPECT_EQ(seen[0]["headers"]["Content-Type"], "application/json; charset=utf-8");
  EXPECT_EQ(seen[1]["path"], "/open-apis/sheets/v2/spreadsheets/Qm7TzR2xKbW9nLpV4hYcD8sJfGa/values/k3v9qa!A1%3AB2");
  EXPECT_EQ(seen[1]["headers"]["Authorization"], "Bearer t-fake-token");
  EXPECT_EQ(seen[1]["headers"]["Content-Type"], "application/json;charset=utf-8");
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find(kSecret), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("t-fake-token"), std::string::npos) << line.text;
  }
}

TEST_F(SheetReadTest, OutsideTextStaysOneValueInTheAddress) {
  // The marks of the template in a value are not filled in again, and nothing reaches the query or the path.
  EXPECT_EQ(SheetDataRead::RangeUrl("https://h/s/*/values/^!@", "tok^@", "id*", "A1:B2?x=1#/../@"),
            "https://h/s/tok%5E%40/values/id%2A!A1%3AB2%3Fx%3D1%23%2F..%2F%40");
  Read("sheet/../../evil?", "A:B c");
  json range = RangeRequest();
  ASSERT_FALSE(range.is_null());
  EXPECT_EQ(range["path"],
            "/open-apis/sheets/v2/spreadsheets/Qm7TzR2xKbW9nLpV4hYcD8sJfGa/values/sheet%2F..%2F..%2Fevil%3F!A%3AB%20c");
  EXPECT_EQ(range["query"], "");
}

TEST_F(SheetReadTest, AFailedTokenRequestStillReadsTheRangeWithAnEmptyBearer) {
  server.Set(SheetServiceSettings::kTokenPath, {{"status", 500}, {"body", "{\"code\": 99}"}});
  server.Set("/sheet", {{"status", 401}, {"body", "{\"code\": 99991663, \"msg\": \"token invalid\"}"}});
  pm::LogCapture log;
  bool called = false;
  auto read = GameSet::Instance().GetData("k3v9qa", "A:A", [&called](const json&) { called = true; });
  read->Start(driver);
  for (int i = 0; i < 20 && !read->done(); ++i) Frame();
  EXPECT_FALSE(called);
  EXPECT_TRUE(log.Contains("请求TOKEN发生错误：HTTP 500 True", pm::LogLevel::Error));
  EXPECT_TRUE(log.Contains("请求范围数据失败：HTTP 401", pm::LogLevel::Error));
  json range = RangeRequest();
  ASSERT_FALSE(range.is_null());
  // "Bearer " with nothing after it (the server may drop the trailing space).
  std::string auth = range["headers"]["Authorization"];
  EXPECT_TRUE(auth == "Bearer " || auth == "Bearer") << auth;

  // A token with a line break would add a header of its own: that request is refused, not sent.
  server.Reset();
  server.Set(SheetServiceSettings::kTokenPath, {{"body", "{\"tenant_access_token\": \"t\\r\\nX-Evil: 1\"}"}});
  server.Set("/sheet", {{"body", "{\"data\": {\"valueRange\": {\"values\": [[1]]}}}"}});
  EXPECT_TRUE(Read("k3v9qa", "A:A").is_null());
  EXPECT_TRUE(RangeRequest().is_null());
}

TEST_F(SheetReadTest, TheRoutineEndsWithItsDriver) {
  bool called = false;
  auto read = GameSet::Instance().GetData("k3v9qa", "A:A", [&called](const json&) { called = true; });
  ASSERT_TRUE(read->Start(driver));
  driver->node()->SetActive(false);
  for (int i = 0; i < 20 && !read->done(); ++i) Frame();
  EXPECT_TRUE(read->done());
  EXPECT_FALSE(called);
  EXPECT_EQ(server.Requests().size(), 1u) << "no range read for a driver that is gone";

  // Destroyed while the range read is in flight: its rows go nowhere.
  web().lockstep = false;
  server.Set("/sheet", {{"delaySeconds", 0.5}, {"body", "{\"data\": {\"valueRange\": {\"values\": [[1]]}}}"}});
  pm::Component* second = engine->activeScene().CreateNode("Second")->AddComponent<pm::Component>();
  auto late = GameSet::Instance().GetData("k3v9qa", "A:A", [&called](const json&) { called = true; });
  ASSERT_TRUE(late->Start(second));
  ASSERT_TRUE(FramesUntil([&] { return late->step() == SheetDataRead::Step::Range; }));
  pm::Destroy(second->node());
  ASSERT_TRUE(FramesUntil([&] { return late->done(); }));
  EXPECT_FALSE(called);

  pm::Component* inactive = engine->activeScene().CreateNode("Off")->AddComponent<pm::Component>();
  inactive->node()->SetActive(false);
  auto again = GameSet::Instance().GetData("k3v9qa", "A:A", nullptr);
  pm::LogCapture log;
  EXPECT_FALSE(again->Start(inactive));
  EXPECT_TRUE(log.Contains("SheetData", pm::LogLevel::Error));
}

}  // namespace
