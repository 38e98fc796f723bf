/*
 * Turns a recorded game dump into a pacing report. RunBalanceReport loads the game's
 * configuration, and Read feeds the dump's lines in time order to AddSample, which works out from
 * each saved state what has been paid and bought. Comparing that with the previous sample and with
 * the state when the map opened gives each BalanceMap its earnings, purchases and goal times. Text
 * and the coin plot are then made from those maps.
 */
#include "headless/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <istream>
#include <sstream>

#include "core/Matter.h"
#include "headless/CoinPlot.h"
#include "headless/autoplay/AutoplaySummary.h"
#include "platform/services/Files.h"

namespace panmire {
namespace {
using nlohmann::json;

// Coins paid to bring something from level 0 to `level`, plus what is paid towards the next.
template <class List>
int LevelCost(const List& levels, int level, int pay) {
  int sum = pay;
  // With upPay 10, 20, 30, level 2 and pay 5 the sum is 5 + 10 + 20 = 35. A level beyond the list
  // adds nothing more.
  for (int l = 0; l < level && l < static_cast<int>(levels.size()); ++l) sum += levels[l].upPay;
  return sum;
}

// The same sum as LevelCost, for farms, whose levels are looked up one at a time; the count keeps
// the lookup within the configured levels.
int FarmCost(const Matter& matter, AllFarmKind kind, int level, int pay) {
  int sum = pay;
  for (int l = 0; l < level && l < matter.FarmLevelCount(kind); ++l) sum += matter.FarmLevel(kind, l)->upPay;
  return sum;
}

// A missing key or a value that is not a number reads as 0, so incomplete records count as nothing
// paid.
int Int(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<int>() : 0;
}

// A station record of the map ("machine1", "truck"...): its level and what is paid towards the next.
struct Station {
  int level = 0, pay = 0;
  explicit Station(const json& j) : level(Int(j, "level")), pay(Int(j, "pay")) {}
};

void Levels(std::vector<std::string>& done, const std::string& name, int level) {
  // Lists each level up to the present one, so a jump from level 1 to 3 between two samples still
  // shows as two purchases.
  for (int l = 1; l <= level; ++l) done.push_back(name + " level " + std::to_string(l));
}

// The kinds of the current map's machines and farms by record slot, from the dump's "map".
template <class Kind>
std::vector<std::pair<int, Kind>> Kinds(const json& map, const char* list) {
  std::vector<std::pair<int, Kind>> out;
  for (const auto& s : map.value(list, json::array())) {
    // Entries without a numeric index or a known kind name are skipped, so k is used just when
    // EnumFromName has filled it.
    Kind k;
    if (s.contains("index") && s["index"].is_number() && s.contains("kind") && s["kind"].is_string() &&
        EnumFromName(s["kind"].get<std::string>(), k))
      out.push_back({s["index"].get<int>(), k});
  }
  return out;
}
// A waiter standing at the desk it chose ("station": "desk 2") is in that
// desk's volume when its "in" list holds "Desk 2".
void WaitersAtDesks(const json& map, double sampled, BalanceMap& m) {
  for (const auto& w : map.value("waiters", json::array())) {
    if (!w.is_object() || w.value("state", "") != "standing") continue;
    const json& station = w.value("station", json());
    if (!station.is_string() || station.get<std::string>().rfind("desk ", 0) != 0) continue;
    std::string volume = "Desk " + station.get<std::string>().substr(5);
    // Each waiter adds the whole gap since the previous sample, so the totals are waiter-seconds:
    // two waiters at desks over a 5 s gap add 10.
    m.waitersAtDesks += sampled;
    const json& in = w.value("in", json::array());
    if (std::find(in.begin(), in.end(), volume) != in.end()) m.waitersInDeskVolumes += sampled;
  }
}

// Divides by atDesks, so callers must check that it is above 0. For 45 s out of 60 s it gives 75%.
std::string WaiterShare(double inVolumes, double atDesks) {
  char text[96];
  std::snprintf(text, sizeof text, "waiters at desks: %.0f s, %.0f s of them in the desk's volume (%.0f%%)", atDesks,
                inVolumes, 100 * inVolumes / atDesks);
  return text;
}
}  // namespace

double BalanceMap::EarnedPerMinute() const {
  // Time on the map runs to the opening of the next one, or to the last sample if there was none.
  // 600 coins in 300 s give 120; a map with a single sample has no duration and gives 0.
  double minutes = (nextMap >= 0 ? nextMap : lastSample) / 60.0;
  return minutes > 0 ? earned / minutes : 0;
}

double BalanceMap::GoalSeconds(int mapCount) const {
  // A negative result means the goal was not reached.
  return PacingWindowOf(index, mapCount).allPads ? allPadsPaid : nextMap;
}

std::vector<std::pair<double, int>> BalanceMap::CoinsUntilGoal(int mapCount) const {
  double goal = GoalSeconds(mapCount);
  if (goal < 0) return coins;
  // Coins are stored in time order, as the search needs. A sample exactly at the goal is kept:
  // with samples at 0, 60 and 120 s and a goal at 60, the first two remain.
  auto end = std::upper_bound(coins.begin(), coins.end(), goal,
                              [](double t, const std::pair<double, int>& p) { return t < p.first; });
  return {coins.begin(), end};
}

PacingWindow PacingWindowOf(int map, int mapCount) {
  // The last map is tested first, so with a single configured map, map 0 gets this window and not
  // the opening one.
  if (map == mapCount - 1) return {true, 20, 30};
  if (map == 0) return {false, 3, 6};
  if (map == 1) return {false, 8, 12};
  return {false, 12, 20};
}

bool BalanceReport::Read(std::istream& dump, const Matter& matter, std::string& error) {
  std::string text;
  // Skipped lines are counted too, so an error names the real line in the dump.
  for (int number = 1; std::getline(dump, text); ++number) {
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    // Parsing without exceptions marks a bad line as discarded, which the next test turns into an
    // error.
    json line = json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object()) {
      error = "line " + std::to_string(number) + ": not a JSON object";
      return false;
    }
    if (!line.contains("userData") || line["userData"].is_null()) continue;  // a dump outside the game scene
    if (!AddSample(line, matter, error)) {
      error = "line " + std::to_string(number) + ": " + error;
      return false;
    }
  }
  if (maps_.empty()) {
    error = "no dump line with game state";
    return false;
  }
  return true;
}

bool BalanceReport::AddSample(const json& line, const Matter& matter, std::string& error) {
  const json& u = line["userData"];
  if (!line.contains("t") || !line["t"].is_number() || !u.is_object() || !u.contains("NowLevel") ||
      !u.contains("allMapLevelData") || !u["allMapLevelData"].is_array()) {
    error = "no t, userData.NowLevel or userData.allMapLevelData";
    return false;
  }
  double t = line["t"].get<double>();
  // Taken before runSeconds_ moves on; the first sample has no predecessor and stands for no time.
  double sampled = maps_.empty() ? 0 : t - runSeconds_;  // the time this sample stands for
  int index = Int(u, "NowLevel");
  // The index is used on both the configuration and the saved maps, so it must fit both.
  if (index < 0 || index >= static_cast<int>(matter.allMap.size()) ||
      index >= static_cast<int>(u["allMapLevelData"].size())) {
    error = "NowLevel " + std::to_string(index) + " is not a configured map";
    return false;
  }
  if (!maps_.empty() && t < maps_.back().opened + maps_.back().lastSample) {
    error = "game time goes back";
    return false;
  }
  // The report's state changes from here on, after the sample has passed the checks above.
  runSeconds_ = t;
  const json& L = u["allMapLevelData"][index];
  const json empty = json::object();
  const json& map = line.contains("map") && line["map"].is_object() ? line["map"] : empty;
  const MapLevelConfig& config = matter.allMap[index];

  // What has been bought, and every coin paid for it.
  std::vector<std::string> done;
  int spent = Int(L, "payNum");
  const json& paid = L.value("unlockData", empty);
  // Adds up what was paid on a list of pads, part payments included. A negative price marks a pad
  // that neither counts as bought nor holds back the goal. Prices 50, -1, 100 with amounts 50, 0,
  // 40 add 90, record pad 0 as done and leave the goal open.
  auto pads = [&](const char* list, const std::vector<int>& prices, const char* name, bool& all) {
    const json& amounts = paid.value(list, json::array());
    for (size_t k = 0; k < prices.size(); ++k) {
      int amount = k < amounts.size() && amounts[k].is_number() ? amounts[k].get<int>() : 0;
      spent += amount;
      if (prices[k] < 0) continue;
      if (amount >= prices[k])
        done.push_back(std::string(name) + " " + std::to_string(k));
      else
        all = false;
    }
  };
  bool allPads = true;
  pads("allMachineUnlockPay", config.unlockData.allMachineUnlockPay, "machine", allPads);
  pads("allDeskUnlockPay", config.unlockData.allDeskUnlockPay, "desk", allPads);
  // The worker and waiter pads have one price each but follow the same rules as the lists.
  for (auto [key, price, name] : {std::tuple{"workerUnlockPay", config.unlockData.workerUnlockPay, "worker"},
                                  std::tuple{"waiterUnlockPay", config.unlockData.waiterUnlockPay, "waiter"}}) {
    int amount = Int(paid, key);
    spent += amount;
    if (price < 0) continue;
    if (amount >= price)
      done.push_back(name);
    else
      allPads = false;
  }
  static const char* kMachineSlots[] = {"machine1", "machine2", "machine3"};
  static const char* kFarmSlots[] = {"farm1", "farm2", "farm3"};
  for (auto [slot, kind] : Kinds<AllMachineKind>(map, "machines")) {
    // The save stores levels by slot while prices depend on the kind, so the dump's map supplies
    // the pairing. There are three slot names, hence the bound; a kind without configured levels
    // is skipped.
    if (slot < 0 || slot > 2 || !matter.MachineLevels(kind)) continue;
    Station s(L.value(kMachineSlots[slot], empty));
    spent += LevelCost(*matter.MachineLevels(kind), s.level, s.pay);
    Levels(done, EnumName(kind), s.level);
  }
  for (auto [slot, kind] : Kinds<AllFarmKind>(map, "farms")) {
    if (slot < 0 || slot > 2) continue;
    Station s(L.value(kFarmSlots[slot], empty));
    spent += FarmCost(matter, kind, s.level, s.pay);
    Levels(done, EnumName(kind), s.level);
  }
  Station truck(L.value("truck", empty)), worker(L.value("worker", empty)), waiter(L.value("waiter", empty));
  spent += LevelCost(matter.allTruckConfig, truck.level, truck.pay) +
           LevelCost(matter.allWorkerConfig, worker.level, worker.pay) +
           LevelCost(matter.allWaiterConfig, waiter.level, waiter.pay);
  Levels(done, "truck", truck.level);
  Levels(done, "worker", worker.level);
  Levels(done, "waiter", waiter.level);
  // The avatar's record lies outside the per-map data, so its spending is summed apart and has its
  // own starting value.
  Station avatar(u.value("PlayerData", empty));
  int avatarSpent = LevelCost(matter.allPlayerConfig, avatar.level, avatar.pay);
  Levels(done, "avatar", avatar.level);

  // A change of map closes the previous entry at this sample's time and opens a new one. Going
  // back to an earlier map would also start a new entry.
  if (maps_.empty() || maps_.back().index != index) {
    if (!maps_.empty()) {
      BalanceMap& last = maps_.back();
      // The reference is used up before the push_back below, which may move the vector's elements.
      last.nextMap = t - last.opened;
      last.purchases.push_back({last.nextMap, "next map"});
    }
    BalanceMap m;
    m.index = index;
    m.opened = t;
    maps_.push_back(m);
    spentAtOpen_ = spent;
    avatarSpentAtOpen_ = avatarSpent;
    lastDone_ = done;  // what a prepared save brought along is not bought here
  }
  BalanceMap& m = maps_.back();
  double since = t - m.opened;
  m.lastSample = since;
  // Coins in hand plus what was paid since the map opened. With Coin 40, spent 250 against 100 at
  // opening, and avatar 30 against 10, it is 40 + 150 + 20 = 210. On the map's first sample it
  // equals Coin.
  m.earned = Int(u, "Coin") + spent - spentAtOpen_ + avatarSpent - avatarSpentAtOpen_;
  m.coins.push_back({since, m.earned});
  // A purchase is dated by the first sample that shows it, so its time is as exact as the gap
  // between samples.
  for (const auto& d : done)
    if (std::find(lastDone_.begin(), lastDone_.end(), d) == lastDone_.end()) m.purchases.push_back({since, d});
  // Keeps the first time the pads were all paid; later samples leave it alone.
  if (allPads && m.allPadsPaid < 0) m.allPadsPaid = since;
  WaitersAtDesks(map, sampled, m);
  lastDone_ = std::move(done);
  return true;
}

std::string BalanceReport::Text(int mapCount) const {
  std::ostringstream out;
  out << "Balance report: " << GameClock(runSeconds_) << " of game time, " << maps_.size() << " map"
      << (maps_.size() == 1 ? "" : "s") << " played\n";
  double atDesks = 0, inVolumes = 0;
  for (const BalanceMap& m : maps_) {
    atDesks += m.waitersAtDesks;
    inVolumes += m.waitersInDeskVolumes;
  }
  if (atDesks > 0) out << WaiterShare(inVolumes, atDesks) << "\n";
  for (const BalanceMap& m : maps_) {
    PacingWindow w = PacingWindowOf(m.index, mapCount);
    double timed = m.GoalSeconds(mapCount);
    out << "\nmap " << m.index << ": opened at " << GameClock(m.opened) << ", "
        << (w.allPads ? "every pad paid" : "next map bought");
    if (timed >= 0)
      out << " after " << GameClock(timed);
    else
      out << ": not in " << GameClock(m.lastSample);
    out << " (goal " << w.fromMinutes << "-" << w.toMinutes << " min: ";
    // The window's ends belong to it: for 3-6 minutes, 179 s is too fast, while 180 s and 360 s
    // are in the window.
    if (timed < 0)
      out << "not reached";
    else if (timed < w.fromMinutes * 60)
      out << "too fast";
    else if (timed > w.toMinutes * 60)
      out << "too slow";
    else
      out << "in the window";
    out << ")\n";
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.0f", m.EarnedPerMinute());
    out << "  coins earned " << m.earned << " (" << rate << " a minute)\n";
    if (m.waitersAtDesks > 0) out << "  " << WaiterShare(m.waitersInDeskVolumes, m.waitersAtDesks) << "\n";
    out << "  purchases:";
    if (m.purchases.empty()) out << " none";
    for (const auto& p : m.purchases) out << "\n    " << GameClock(p.t) << " " << p.what;
    out << "\n";
  }
  return out.str();
}

// Expects dump.jsonl in dir and writes balance.txt and coins.png beside it. The report is printed
// after both are written; a failure returns 2 with the reason on stderr, and a failed plot leaves
// balance.txt in place.
int RunBalanceReport(const std::string& dir) {
  auto fail = [](const std::string& why) {
    std::cerr << "panmire --balance-report: " << why << "\n";
    return 2;
  };
  std::string error;
  std::unique_ptr<Matter> matter = Matter::Load(error);
  if (!matter) return fail(error);
  std::string dumpFile = dir + "/dump.jsonl";
  std::ifstream in(dumpFile);
  if (!in) return fail(dumpFile + ": cannot be read");
  BalanceReport report;
  if (!report.Read(in, *matter, error)) return fail(dumpFile + ": " + error);
  std::string text = report.Text(static_cast<int>(matter->allMap.size()));
  std::vector<PlotSeries> series;
  // Each curve stops at its map's goal, or runs to the last sample if the goal was not reached.
  for (const BalanceMap& m : report.maps())
    series.push_back({m.index, m.CoinsUntilGoal(static_cast<int>(matter->allMap.size()))});
  CoinPlot plot(series);
  if (!pm::WriteWholeFile(dir + "/balance.txt", text, &error)) return fail(dir + "/balance.txt: " + error);
  if (!plot.WritePng(dir + "/coins.png", error)) return fail(dir + "/coins.png: " + error);
  std::cout << text;
  return std::cout.flush() ? 0 : 2;
}

}  // namespace panmire
