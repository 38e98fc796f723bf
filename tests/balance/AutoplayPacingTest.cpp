#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/Matter.h"
#include "headless/BalanceReport.h"
#include "platform/engine/Resources.h"

namespace {

namespace fs = std::filesystem;

// The built-in player from the start of map 1 (fixtures/map1-staff-hired:
// the first map done, the avatar a level up, the worker and the waiter hired,
// nothing else paid on map 1) buys map 2 within map 1's pacing window; the
// run stops half a minute after the window's end.
TEST(AutoplayPacingTest, MapOneOpensMapTwoWithinItsWindow) {
  pm::Resources::SetRoot(PANMIRE_ASSETS);
  std::string error;
  auto matter = Matter::Load(error);
  ASSERT_TRUE(matter) << error;
  panmire::PacingWindow window = panmire::PacingWindowOf(1, static_cast<int>(matter->allMap.size()));
  fs::path dir = fs::temp_directory_path() / ("pm_pacing_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  fs::copy_file(fs::path(PANMIRE_TEST_DATA) / "balance/fixtures/map1-staff-hired.save.json", dir / "save/save.json");
  std::string cmd = std::string(PANMIRE_BINARY) + " --headless --autoplay --save-dir " + (dir / "save").string() +
                    " --dump-every 5 --dump " + (dir / "dump.jsonl").string() + " --until " +
                    std::to_string(static_cast<int>(window.toMinutes * 60 + 30)) + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dir / "dump.jsonl");
  panmire::BalanceReport report;
  ASSERT_TRUE(report.Read(in, *matter, error)) << error;
  std::string text = report.Text(static_cast<int>(matter->allMap.size()));
  ASSERT_FALSE(report.maps().empty());
  const panmire::BalanceMap& one = report.maps()[0];
  EXPECT_EQ(one.index, 1);
  ASSERT_GE(report.maps().size(), 2u) << text;
  EXPECT_EQ(report.maps()[1].index, 2);
  EXPECT_GE(one.nextMap, window.fromMinutes * 60) << text;
  EXPECT_LE(one.nextMap, window.toMinutes * 60) << text;
  fs::remove_all(dir);
}

}  // namespace
