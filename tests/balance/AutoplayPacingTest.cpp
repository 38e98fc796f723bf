#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iomanip>
#include <sstream>
#include <thread>

#include "core/Matter.h"
#include "headless/BalanceReport.h"
#include "platform/engine/Resources.h"

namespace {

namespace fs = std::filesystem;

// How far one seed may stray outside a window: a quarter of its width. The
// bot's runs scatter by a couple of minutes from seed to seed; a seed beyond
// this, or a median outside the window, is the pacing moving.
constexpr double kStray = 0.25;

// The built-in player from a fresh save with random seed `seed`, long enough
// for every map to reach its goal with room to spare; the report of the run,
// or an error.
struct SeedRun {
  int seed = 0;
  panmire::BalanceReport report;
  std::string error;
};

SeedRun PlayFromAFreshSave(const Matter& matter, int seed, double untilSeconds) {
  SeedRun r;
  r.seed = seed;
  fs::path dir =
      fs::temp_directory_path() / ("pm_pacing_" + std::to_string(::getpid()) + "_seed" + std::to_string(seed));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  std::string cmd = std::string(PANMIRE_BINARY) + " --headless --autoplay --save-dir " + (dir / "save").string() +
                    " --seed " + std::to_string(seed) + " --dump-every 5 --dump " + (dir / "dump.jsonl").string() +
                    " --until " + std::to_string(static_cast<int>(untilSeconds)) + " >/dev/null 2>&1";
  if (int status = std::system(cmd.c_str()); status != 0) {
    r.error = cmd + " ended with status " + std::to_string(status);
  } else {
    std::ifstream in(dir / "dump.jsonl");
    r.report.Read(in, matter, r.error);
  }
  fs::remove_all(dir);
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// From a fresh save on six seeds, a few at a time: every map's median time to
// its goal (the next map bought; on the last map every pad paid) lies inside
// its pacing window, and no seed strays far outside it.
TEST(AutoplayPacingTest, FromAFreshSaveEveryMapKeepsItsWindowOverSeeds) {
  pm::Resources::SetRoot(PANMIRE_ASSETS);
  std::string error;
  auto matter = Matter::Load(error);
  ASSERT_TRUE(matter) << error;
  int maps = static_cast<int>(matter->allMap.size());
  double until = 0;
  for (int m = 0; m < maps; ++m) {
    panmire::PacingWindow w = panmire::PacingWindowOf(m, maps);
    until += (w.toMinutes + kStray * (w.toMinutes - w.fromMinutes)) * 60;
  }
  const std::vector<int> seeds = {1, 2, 3, 5, 6, 7};
  // The runs are processes of their own; CI may have two cores.
  size_t parallel = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 3);
  std::vector<SeedRun> runs;
  for (size_t first = 0; first < seeds.size(); first += parallel) {
    std::vector<std::future<SeedRun>> batch;
    for (size_t i = first; i < std::min(seeds.size(), first + parallel); ++i)
      batch.push_back(std::async(std::launch::async, PlayFromAFreshSave, std::cref(*matter), seeds[i], until));
    for (auto& f : batch) runs.push_back(f.get());
  }
  // Minutes to each map's goal by seed; -1 where it was not reached.
  std::vector<std::vector<double>> minutes(static_cast<size_t>(maps));
  std::ostringstream table;
  table << "minutes to the goal, seeds";
  for (int s : seeds) table << " " << s;
  for (const SeedRun& r : runs) {
    ASSERT_TRUE(r.error.empty()) << "seed " << r.seed << ": " << r.error;
    for (int m = 0; m < maps; ++m) {
      double t = -1;
      for (const panmire::BalanceMap& b : r.report.maps())
        if (b.index == m && b.GoalSeconds(maps) >= 0) t = b.GoalSeconds(maps) / 60;
      minutes[static_cast<size_t>(m)].push_back(t);
    }
  }
  table << std::fixed << std::setprecision(1);
  for (int m = 0; m < maps; ++m) {
    table << "\nmap " << m << ":";
    for (double t : minutes[static_cast<size_t>(m)])
      if (t < 0)
        table << " -";
      else
        table << " " << t;
  }
  SCOPED_TRACE(table.str());
  for (int m = 0; m < maps; ++m) {
    SCOPED_TRACE("map " + std::to_string(m));
    panmire::PacingWindow w = panmire::PacingWindowOf(m, maps);
    double stray = kStray * (w.toMinutes - w.fromMinutes);
    const std::vector<double>& got = minutes[static_cast<size_t>(m)];
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_GE(got[i], w.fromMinutes - stray) << "seed " << seeds[i];
      EXPECT_LE(got[i], w.toMinutes + stray) << "seed " << seeds[i];
    }
    double median = Median(got);
    EXPECT_GE(median, w.fromMinutes) << "the median";
    EXPECT_LE(median, w.toMinutes) << "the median";
  }
}

}  // namespace
