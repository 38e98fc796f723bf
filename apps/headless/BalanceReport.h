#pragma once
// The balance report: reads the dump lines of an autoplay run (one every few
// seconds of game time) and tells, per map, when it was opened, when the next
// map was bought, how fast coins came in and what was bought in which order.
// Needs the configuration asset for prices and level costs.
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class Matter;

namespace panmire {

struct BalancePurchase {
  double t = 0;      // game seconds since the map was opened
  std::string what;  // "desk 2", "Juice_Machine level 1", "avatar level 3", "next map"
};

// One map as the run played it. Earned coins are what came in: coins held plus
// everything paid since the map was opened.
struct BalanceMap {
  int index = 0;
  double opened = 0;        // game time of the first sample on the map
  double nextMap = -1;      // game seconds on the map until the next map was bought; -1: never
  double allPadsPaid = -1;  // game seconds until every unlock pad of the map was paid; -1: not yet
  double lastSample = 0;    // game seconds on the map at its last sample
  int earned = 0;           // at the last sample on the map
  std::vector<BalancePurchase> purchases;
  std::vector<std::pair<double, int>> coins;  // (seconds on the map, coins earned so far)
  // Sampled game seconds that waiters stood at a desk they had chosen, and
  // those of them in that desk's volume, where dishes change hands.
  double waitersAtDesks = 0, waitersInDeskVolumes = 0;

  double EarnedPerMinute() const;
  // Game seconds on the map until its pacing goal was met (the next map bought;
  // on the last map every pad paid), -1 while it is not.
  double GoalSeconds(int mapCount) const;
  // The coins samples up to the goal, or all of them while it is not met: the
  // last map plays on after its goal, and its tail would squeeze the others.
  std::vector<std::pair<double, int>> CoinsUntilGoal(int mapCount) const;
};

// The pacing goal of a map: what is timed and the window it should fall in.
struct PacingWindow {
  bool allPads = false;  // the last map: every pad paid; the others: the next map bought
  double fromMinutes = 0, toMinutes = 0;
};
PacingWindow PacingWindowOf(int map, int mapCount);

class BalanceReport {
 public:
  // Reads dump lines (blank lines and lines without game state are skipped);
  // false with the line number and what was wrong.
  bool Read(std::istream& dump, const Matter& matter, std::string& error);
  const std::vector<BalanceMap>& maps() const { return maps_; }
  double runSeconds() const { return runSeconds_; }
  // Plain text, one block per map, times as m:ss.
  std::string Text(int mapCount) const;

 private:
  bool AddSample(const nlohmann::json& line, const Matter& matter, std::string& error);
  std::vector<BalanceMap> maps_;
  double runSeconds_ = 0;
  int spentAtOpen_ = 0;
  int avatarSpentAtOpen_ = 0;
  std::vector<std::string> lastDone_;
};

// `panmire --balance-report DIR`: reads DIR/dump.jsonl, writes the report to
// DIR/balance.txt and standard output and the chart to DIR/coins.png; 2 with
// a one-line reason on standard error when something cannot be read or written.
int RunBalanceReport(const std::string& dir);

}  // namespace panmire
