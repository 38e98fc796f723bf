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

// The built-in player from the fixture save `fixture` (the start of map
// `map`) with random seed `seed` buys the next map within the map's pacing
// window; the run stops half a minute after the window's end. The bot waits
// out the test adverts as a player would (an interstitial a minute).
void ExpectNextMapWithinItsWindow(const char* fixture, int map, int seed) {
  SCOPED_TRACE(std::string(fixture) + ", seed " + std::to_string(seed));
  pm::Resources::SetRoot(PANMIRE_ASSETS);
  std::string error;
  auto matter = Matter::Load(error);
  ASSERT_TRUE(matter) << error;
  panmire::PacingWindow window = panmire::PacingWindowOf(map, static_cast<int>(matter->allMap.size()));
  fs::path dir = fs::temp_directory_path() / ("pm_pacing_" + std::to_string(::getpid()) + "_" + std::to_string(map));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  fs::copy_file(fs::path(PANMIRE_TEST_DATA) / "balance/fixtures" / fixture, dir / "save/save.json");
  std::string cmd = std::string(PANMIRE_BINARY) + " --headless --autoplay --save-dir " + (dir / "save").string() +
                    " --seed " + std::to_string(seed) + " --dump-every 5 --dump " + (dir / "dump.jsonl").string() +
                    " --until " + std::to_string(static_cast<int>(window.toMinutes * 60 + 30)) + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dir / "dump.jsonl");
  panmire::BalanceReport report;
  ASSERT_TRUE(report.Read(in, *matter, error)) << error;
  std::string text = report.Text(static_cast<int>(matter->allMap.size()));
  ASSERT_FALSE(report.maps().empty());
  const panmire::BalanceMap& first = report.maps()[0];
  EXPECT_EQ(first.index, map);
  ASSERT_GE(report.maps().size(), 2u) << text;
  EXPECT_EQ(report.maps()[1].index, map + 1);
  EXPECT_GE(first.nextMap, window.fromMinutes * 60) << text;
  EXPECT_LE(first.nextMap, window.toMinutes * 60) << text;
  fs::remove_all(dir);
}

// Map 1 from fixtures/map1-start: the first map done and map 1 just reached
// as the built-in player reaches it (the avatar at its first level, nothing
// paid on map 1), on three seeds.
TEST(AutoplayPacingTest, MapOneOpensMapTwoWithinItsWindow) {
  for (int seed : {1, 5, 6}) ExpectNextMapWithinItsWindow("map1-start.save.json", 1, seed);
}

// Map 3 from fixtures/map3-start: map 3 just reached as a player reaches it
// (the avatar a level up, nothing paid on map 3), on three seeds.
TEST(AutoplayPacingTest, MapThreeOpensMapFourWithinItsWindow) {
  for (int seed : {1, 5, 6}) ExpectNextMapWithinItsWindow("map3-start.save.json", 3, seed);
}

}  // namespace
