#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Matter.h"
#include "headless/BalanceReport.h"
#include "headless/CoinPlot.h"
#include "platform/engine/Resources.h"

namespace {

using panmire::BalanceReport;
namespace fs = std::filesystem;

// fixtures/run.jsonl: a recorded run cut down to what the report reads. Map 0
// from 0:05: the starting pile, machine 0 and desk 0 paid, the machine to
// level 1 with 3 coins towards level 2, the avatar to level 1, the next map
// paid in two goes; map 1 from 3:56 with machine 0 paid. One line is a dump
// of the loading scene and one is blank.
class BalanceReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::Resources::SetRoot(PANMIRE_ASSETS);
    pm::Resources::ClearCache();
    std::string error;
    matter = Matter::Load(error);
    ASSERT_TRUE(matter) << error;
  }
  BalanceReport Read(const std::string& file) {
    std::ifstream in(std::string(PANMIRE_TEST_DATA) + "/balance/fixtures/" + file);
    BalanceReport r;
    std::string error;
    EXPECT_TRUE(r.Read(in, *matter, error)) << error;
    return r;
  }
  std::unique_ptr<Matter> matter;
};

TEST_F(BalanceReportTest, TimesEarningsAndPurchasesPerMap) {
  BalanceReport r = Read("run.jsonl");
  ASSERT_EQ(r.maps().size(), 2u);
  const auto& m0 = r.maps()[0];
  const auto& m1 = r.maps()[1];
  EXPECT_EQ(m0.index, 0);
  EXPECT_DOUBLE_EQ(m0.opened, 5);
  EXPECT_DOUBLE_EQ(m0.nextMap, 231);  // first sample on map 1, 236 s
  EXPECT_EQ(m1.index, 1);
  EXPECT_DOUBLE_EQ(m1.opened, 236);
  EXPECT_DOUBLE_EQ(m1.nextMap, -1);
  EXPECT_DOUBLE_EQ(m1.lastSample, 64);
  EXPECT_DOUBLE_EQ(r.runSeconds(), 300);

  // Coins held plus everything paid: pads 10 + 10, the machine's level 1 and
  // 3 towards level 2, the avatar's level 1, the next map's 70.
  int paid = 10 + 10 + matter->bigDumpling_MachineConfig[0].upPay + 3 + matter->allPlayerConfig[0].upPay + 70;
  EXPECT_EQ(m0.earned, paid);
  EXPECT_EQ(m0.coins.front(), (std::pair<double, int>{0, 0}));
  EXPECT_EQ(m0.coins[1], (std::pair<double, int>{5, 12}));
  EXPECT_EQ(m0.coins[2].second, 12) << "paying into a pad moves coins, it earns none";
  EXPECT_NEAR(m0.EarnedPerMinute(), paid / (231 / 60.0), 1e-9);
  EXPECT_EQ(m1.earned, 25);

  std::vector<std::pair<double, std::string>> bought;
  for (const auto& p : m0.purchases) bought.push_back({p.t, p.what});
  std::vector<std::pair<double, std::string>> expected = {{10, "machine 0"},
                                                          {15, "desk 0"},
                                                          {55, "BigDumpling_Machine level 1"},
                                                          {85, "avatar level 1"},
                                                          {231, "next map"}};
  EXPECT_EQ(bought, expected);
  ASSERT_EQ(m1.purchases.size(), 1u) << "the avatar's level came along; it was not bought here";
  EXPECT_EQ(m1.purchases[0].what, "machine 0");
  EXPECT_DOUBLE_EQ(m1.purchases[0].t, 64);
}

TEST_F(BalanceReportTest, TextJudgesEachMapAgainstItsWindow) {
  BalanceReport r = Read("run.jsonl");
  std::string text = r.Text(static_cast<int>(matter->allMap.size()));
  for (const char* part : {"Balance report: 5:00 of game time, 2 maps played",
                           "map 0: opened at 0:05, next map bought after 3:51 (goal 3-6 min: in the window)",
                           "coins earned " /* per minute follows */, "    0:10 machine 0\n", "    3:51 next map\n",
                           "map 1: opened at 3:56, next map bought: not in 1:04 (goal 8-12 min: not reached)"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\nin\n" << text;
  // The last map is timed by its pads, not by a next map.
  EXPECT_TRUE(panmire::PacingWindowOf(4, 5).allPads);
  EXPECT_FALSE(panmire::PacingWindowOf(3, 5).allPads);
  EXPECT_EQ(panmire::PacingWindowOf(2, 5).toMinutes, 20);
}

// A waiter's sample counts at a desk while it stands at the desk it chose,
// and in contact while its volumes hold that desk's; each sample stands for
// the time since the one before.
TEST_F(BalanceReportTest, WaitersAtDesksAndInTheirVolumes) {
  struct Sample {
    double t;
    const char* waiter;
  } samples[] = {
      {0, R"({"state":"standing","station":"desk 1","in":["Desk 1"]})"},  // the first sample stands for nothing
      {5, R"({"state":"standing","station":"desk 1","in":["Desk 1","Unlock"]})"},
      {10, R"({"state":"standing","station":"desk 1","in":["Desk 0"]})"},  // another desk's volume
      {15, R"({"state":"standing","station":"desk -1","in":["Desk -1"]})"},
      {20, R"({"state":"standing","station":"desk 2","in":[]})"},
      {22, R"({"state":"walking","station":"desk 2","in":["Desk 2"]})"},
      {30, R"({"state":"standing","station":"machine 0","in":["MachineOut 0"]})"},
      {35, R"({"state":"standing","station":null,"in":[]})"},
  };
  std::string lines;
  for (const Sample& s : samples)
    lines += "{\"t\":" + std::to_string(s.t) +
             ",\"userData\":{\"NowLevel\":0,\"allMapLevelData\":[{}]},\"map\":{\"waiters\":[" + s.waiter + "]}}\n";
  std::istringstream in(lines);
  BalanceReport r;
  std::string error;
  ASSERT_TRUE(r.Read(in, *matter, error)) << error;
  const auto& m = r.maps().at(0);
  EXPECT_DOUBLE_EQ(m.waitersAtDesks, 5 + 5 + 5 + 5);
  EXPECT_DOUBLE_EQ(m.waitersInDeskVolumes, 5 + 5);
  std::string text = r.Text(static_cast<int>(matter->allMap.size()));
  EXPECT_NE(text.find("waiters at desks: 20 s, 10 s of them in the desk's volume (50%)"), std::string::npos) << text;
  EXPECT_EQ(Read("run.jsonl").Text(5).find("waiters at desks"), std::string::npos) << "no waiter, no line";
}

TEST_F(BalanceReportTest, RefusesDumpsItCannotRead) {
  struct Case {
    const char* lines;
    const char* error;
  } cases[] = {
      {"", "no dump line with game state"},
      {"{\"t\":1,\"scene\":\"Load\"}\n", "no dump line with game state"},
      {"{\"t\":1,\"userData\":{\"NowLevel\":0,\"allMapLevelData\":[{}]}}\nnot json\n", "line 2: not a JSON object"},
      {"{\"t\":1,\"userData\":{\"NowLevel\":7,\"allMapLevelData\":[{}]}}\n",
       "line 1: NowLevel 7 is not a configured map"},
      {"{\"t\":1,\"userData\":{\"NowLevel\":1,\"allMapLevelData\":[{}]}}\n",
       "line 1: NowLevel 1 is not a configured map"},
      {"{\"t\":9,\"userData\":{\"NowLevel\":0,\"allMapLevelData\":[{}]}}\n"
       "{\"t\":3,\"userData\":{\"NowLevel\":0,\"allMapLevelData\":[{}]}}\n",
       "line 2: game time goes back"},
      {"{\"userData\":{\"NowLevel\":0}}\n", "line 1: no t, userData.NowLevel or userData.allMapLevelData"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.lines);
    BalanceReport r;
    std::string error;
    EXPECT_FALSE(r.Read(in, *matter, error)) << c.lines;
    EXPECT_EQ(error, c.error) << c.lines;
  }
}

// The chart follows each map until its goal: the last map plays on after
// every pad is paid, and that tail would squeeze the other maps' lines.
TEST(BalanceMapTest, CoinsStopAtTheGoalOfTheMap) {
  struct Case {
    int index;
    double nextMap, allPadsPaid;
    size_t kept;
  } cases[] = {
      {0, 100, -1, 3},  // next map bought at 100: samples at 0, 50, 100
      {0, 120, -1, 3},  // between samples
      {0, -1, 50, 4},   // not the last map: its pads do not end it
      {4, 100, 50, 2},  // the last map ends with its pads
      {4, -1, -1, 4},   // goal not met: every sample
      {4, -1, 0, 1},
  };
  for (const Case& c : cases) {
    panmire::BalanceMap m;
    m.index = c.index;
    m.nextMap = c.nextMap;
    m.allPadsPaid = c.allPadsPaid;
    m.coins = {{0, 0}, {50, 10}, {100, 20}, {150, 30}};
    auto kept = m.CoinsUntilGoal(5);
    EXPECT_EQ(kept.size(), c.kept) << "map " << c.index << " next " << c.nextMap << " pads " << c.allPadsPaid;
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), m.coins.begin()));
  }
}

TEST(CoinPlotTest, DrawsEachMapInItsColourOnTheGrid) {
  using panmire::CoinPlot;
  std::vector<panmire::PlotSeries> series = {{0, {{0, 0}, {120, 100}, {240, 200}}}, {1, {{30, 0}, {600, 500}}}};
  CoinPlot plot(series);
  // Both lines pass through their points; the scale fits the largest values.
  for (size_t i = 0; i < series.size(); ++i)
    for (const auto& [t, c] : series[i].points) {
      auto [x, y] = plot.ToPixel(t, c);
      EXPECT_EQ(plot.Pixel(x, y), CoinPlot::ColourOf(i)) << i << " at " << t;
    }
  auto [x0, y0] = plot.ToPixel(0, 0);
  auto [x1, y1] = plot.ToPixel(600, 500);
  EXPECT_LT(x0, x1);
  EXPECT_GT(y0, y1) << "coins go up";
  EXPECT_GT(x1, CoinPlot::kWidth / 2);
  EXPECT_LT(x1, CoinPlot::kWidth);
  EXPECT_GT(y1, 0);
  EXPECT_NE(CoinPlot::ColourOf(0), CoinPlot::ColourOf(1));
  // Away from the lines the chart is white or grid grey; the legend shows both colours.
  for (int dy : {3, 5, 9}) {
    uint32_t p = plot.Pixel((x0 + x1) / 2, y1 + dy);
    EXPECT_TRUE(p == 0xffffffu || p == 0xe4e4e4u) << std::hex << p;
  }
  size_t legend[2] = {0, 0};
  for (int y = 0; y < CoinPlot::kHeight / 3; ++y)
    for (int x = CoinPlot::kWidth - 100; x < CoinPlot::kWidth; ++x)
      for (size_t i = 0; i < 2; ++i) legend[i] += plot.Pixel(x, y) == CoinPlot::ColourOf(i);
  EXPECT_GT(legend[0], 100u);
  EXPECT_GT(legend[1], 100u);
}

TEST_F(BalanceReportTest, CommandWritesTheReportAndThePlot) {
  fs::path dir = fs::temp_directory_path() / ("pm_balance_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  EXPECT_EQ(panmire::RunBalanceReport(dir.string()), 2) << "no dump yet";
  fs::copy_file(fs::path(PANMIRE_TEST_DATA) / "balance/fixtures/run.jsonl", dir / "dump.jsonl");
  ASSERT_EQ(panmire::RunBalanceReport(dir.string()), 0);
  std::ifstream text(dir / "balance.txt");
  std::stringstream all;
  all << text.rdbuf();
  EXPECT_NE(all.str().find("map 1: opened at 3:56"), std::string::npos) << all.str();
  std::ifstream png(dir / "coins.png", std::ios::binary);
  char head[8] = {};
  png.read(head, 8);
  EXPECT_EQ(std::string(head + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(dir / "coins.png"), 1000u);
  fs::remove_all(dir);
}

}  // namespace
