#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the built binary headless on a save folder and returns its dump lines.
class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pm_e2e_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<json> Play(const std::string& script) {
    std::ofstream(dir / "run.script") << script;
    std::string cmd = std::string("'") + PANMIRE_BINARY + "' --headless --clock 1767225600 --save-dir '" +
                      (dir / "save").string() + "' --script '" + (dir / "run.script").string() + "' --dump '" +
                      (dir / "dump.jsonl").string() + "' 2>'" + (dir / "stderr.txt").string() + "'";
    int status = std::system(cmd.c_str());
    EXPECT_EQ(status, 0) << ReadAll(dir / "stderr.txt");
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
  EXPECT_EQ(dumps[1]["userData"], dumps[0]["userData"]);
  EXPECT_TRUE(SideFiles().empty());
}

TEST_F(EndToEnd, GarbageSaveIsKeptAsideAndTheGameStartsCleanly) {
  std::ofstream(dir / "save" / "save.json") << "{\"GameData\": {\"Coin\": 5, \"Ro";  // truncated
  auto dumps = Play("wait 2\ndump\n");
  ASSERT_EQ(dumps.size(), 1u);
  ExpectFreshRecord(dumps[0]["userData"]);
  auto side = SideFiles();
  ASSERT_EQ(side.size(), 1u);
  EXPECT_EQ(ReadAll(side[0]), "{\"GameData\": {\"Coin\": 5, \"Ro");
}

TEST_F(EndToEnd, UnreadableRecordIsKeptAsideAndTheGameStartsCleanly) {
  std::ofstream(dir / "save" / "save.json") << R"({"GameData": {"Coin": "many", "Rock": 1}})";
  auto dumps = Play("wait 2\ndump\n");
  ASSERT_EQ(dumps.size(), 1u);
  ExpectFreshRecord(dumps[0]["userData"]);
  auto side = SideFiles();
  ASSERT_EQ(side.size(), 1u);
  EXPECT_EQ(json::parse(ReadAll(side[0]))["Coin"], "many");
}

}  // namespace
