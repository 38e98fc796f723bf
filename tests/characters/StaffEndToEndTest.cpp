#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

// The built binary, headless, on the staff test floor played as the first
// map from a save where the worker and the waiter are hired: the avatar never
// moves, yet wheat reaches the machine and dumplings reach the desk.
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class StaffEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pm_staff_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    fs::create_directories(dir / "assets" / "maps");
    // The shipped assets with the test floor as the first map.
    fs::path assets(PANMIRE_ASSETS);
    for (const auto& e : fs::directory_iterator(assets))
      if (e.path().filename() != "maps") fs::create_directory_symlink(e.path(), dir / "assets" / e.path().filename());
    for (const auto& e : fs::directory_iterator(assets / "maps"))
      if (e.path().filename() != "map0.json")
        fs::create_symlink(e.path(), dir / "assets" / "maps" / e.path().filename());
    fs::path fixtures = fs::path(PANMIRE_TEST_DATA) / "characters" / "fixtures";
    fs::copy_file(fixtures / "Staffroom.json", dir / "assets" / "maps" / "map0.json");
    fs::copy_file(fixtures / "StaffHired.save.json", dir / "save" / "save.json");
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<json> Play(const std::string& script) {
    std::ofstream(dir / "run.script") << script;
    std::string cmd = std::string("'") + PANMIRE_BINARY + "' --headless --seed 7 --clock 1767225600 --assets '" +
                      (dir / "assets").string() + "' --save-dir '" + (dir / "save").string() + "' --script '" +
                      (dir / "run.script").string() + "' --dump '" + (dir / "dump.jsonl").string() + "' 2>'" +
                      (dir / "stderr.txt").string() + "'";
    int status = std::system(cmd.c_str());
    std::ifstream err(dir / "stderr.txt");
    std::stringstream ss;
    ss << err.rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ss.str();
    std::vector<json> lines;
    std::ifstream in(dir / "dump.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

  fs::path dir;
};

TEST_F(StaffEndToEnd, TheWorkerFeedsTheMachineAndTheWaiterServesTheDeskAlone) {
  std::string script = "wait 2\n";
  // Every second: a dish is carried for a few seconds only.
  for (int i = 0; i < 80; ++i) script += "wait 1\ndump\n";
  auto dumps = Play(script);
  ASSERT_EQ(dumps.size(), 80u);
  bool workerCarried = false, waiterCarried = false, machineFed = false, billLaid = false;
  for (const json& d : dumps) {
    const json& m = d["map"];
    ASSERT_EQ(m["workers"].size(), 1u);
    ASSERT_EQ(m["waiters"].size(), 1u);
    EXPECT_TRUE(m["workers"][0]["hired"].get<bool>());
    for (const auto& k : m["workers"][0]["stack"]) workerCarried |= k == "wheat";
    for (const auto& k : m["waiters"][0]["stack"]) waiterCarried |= k == "bigDumpling";
    const json& mc = m["machines"][0];
    machineFed |= mc["raw"].get<int>() + mc["dealing"].get<int>() + mc["out"].get<int>() > 0;
    billLaid |= m["desks"][0]["state"] == "takeMoney";
    // The avatar stays where it started and carries nothing.
    EXPECT_EQ(d["player"]["pos"], dumps[0]["player"]["pos"]);
    EXPECT_TRUE(d["player"]["stack"].empty());
  }
  EXPECT_TRUE(workerCarried);
  EXPECT_TRUE(machineFed);
  EXPECT_TRUE(waiterCarried);
  EXPECT_TRUE(billLaid);
  // Nobody collects the bill, so nobody orders again: a dish left over goes to the bin.
  EXPECT_TRUE(dumps.back()["map"]["waiters"][0]["stack"].empty());
  // The truck keeps running its loop meanwhile.
  EXPECT_NE(dumps.front()["map"]["truck"], nullptr);
  EXPECT_EQ(dumps.front()["map"]["truck"]["level"], 0);
}

}  // namespace
