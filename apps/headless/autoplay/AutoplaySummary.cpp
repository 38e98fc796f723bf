/*
 * Builds the record of a run by comparing each look at the game with the values kept from the last
 * one. Observe tracks coins, map and avatar level on its own, then re-reads the pads and station
 * levels that Watch listed for the current map, but only when coins have gone down. Text and Json
 * read nothing from the game, so they tell the state as of the last Observe. A coins_, level_ or
 * playerLevel_ of -1 means not seen yet, which keeps the first look from counting as a change.
 */
#include "headless/autoplay/AutoplaySummary.h"

#include <cmath>
#include <cstdio>

#include "core/GameSet.h"
#include "core/MapData.h"
#include "farms/Farm.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "floor/MapPad.h"
#include "floor/Unlock.h"
#include "headless/autoplay/BotView.h"

namespace panmire {

namespace {

// Gives 0 both for a machine without a record and for an index the visit never reaches.
int MachineLevel(const BotView& v, int i) {
  int level = 0;
  v.Machines([&](const Machine& m, int at) {
    if (at != i) return;
    const MapData* rec = m.Record();
    level = rec ? rec->level : 0;
  });
  return level;
}

int FarmLevel(const BotView& v, int i) {
  int level = 0;
  v.Farms([&](const Farm& f, int at) {
    if (at == i) level = f.Level();
  });
  return level;
}

}  // namespace

// A pad counts as 1 once its price is not negative and nothing is left to pay. A pad that is gone
// reads 0, which Observe never takes for a rise.
int AutoplaySummary::Watched::Now(const BotView& v) const {
  if (read) return read(v, index);
  const Unlock* u = pad.get();
  return u && u->Price() >= 0 && u->Left() == 0 ? 1 : 0;
}

std::string GameClock(double seconds) {
  // Rounds to the nearest second and shows negatives as 0:00; 125.6 gives 126, so "2:06". Minutes
  // run on past 59.
  long s = std::lround(std::max(0.0, seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

void AutoplaySummary::Record(double t, std::string what) { opened_.push_back({t, level_, std::move(what)}); }

void AutoplaySummary::Watch(const BotView& v) {
  watchedMap_ = pm::Handle<const Map>::From(&v.map());
  watched_.clear();
  // The unlock pads as the map lists them: machines, desks, then the staff.
  v.Pads([&](const MapPad& p) {
    // The cast below relies on this zone check, since the pad pointer is turned into an Unlock
    // without a run-time test.
    if (p.zone != TriggerZone::Unlock || !p.opens) return;
    const auto* pad = static_cast<const Unlock*>(p.pad);
    std::string what;
    switch (*p.opens) {
      case UnlockKind::Machine: what = "machine " + std::to_string(pad->index); break;
      case UnlockKind::Desk: what = "desk " + std::to_string(pad->index); break;
      case UnlockKind::Worker: what = "worker"; break;
      case UnlockKind::Waiter: what = "waiter"; break;
    }
    Watched w;
    w.what = std::move(what);
    w.pad = pm::Handle<const Unlock>::From(pad);
    watched_.push_back(std::move(w));
  });
  auto levels = [&](const char* kind, int i, int (*read)(const BotView&, int)) {
    Watched w;
    w.what = std::string(kind) + " " + std::to_string(i) + " level";
    w.level = true;
    w.read = read;
    w.index = i;
    watched_.push_back(std::move(w));
  };
  v.Machines([&](const Machine&, int i) { levels("machine", i, &MachineLevel); });
  v.Farms([&](const Farm&, int i) { levels("farm", i, &FarmLevel); });
  // What was open before the run looked is not news.
  for (Watched& w : watched_) w.value = w.Now(v);
}

// The order matters: every comparison with a kept value comes before that value is overwritten,
// and what needs no map is done before the ready check.
void AutoplaySummary::Observe(double t, const BotView& v) {
  time_ = t;
  GameSet* g = GameSet::Existing();
  if (!g) return;
  const UserData& u = g->userData;
  // Coins go down when spent and when a new map starts; only rises are earnings.
  if (coins_ >= 0 && u.Coin > coins_) earned_ += u.Coin - coins_;
  // Pads open and levels rise only as coins are paid in: unchanged coins, nothing to look at.
  bool spent = coins_ >= 0 && u.Coin < coins_;
  // From 50 to 80 coins adds 30 to earned_; from 80 to 20 adds nothing and sets spent. Gains and
  // payments between two looks count only as their net change.
  coins_ = u.Coin;
  if (u.NowLevel != level_) {
    // Recorded before level_ moves on, so this entry carries the index of the map just left.
    if (level_ >= 0) Record(t, "map " + std::to_string(u.NowLevel));
    level_ = u.NowLevel;
    reached_.emplace_back(level_, reached_.empty() ? 0.0 : t);
  }
  if (playerLevel_ >= 0 && u.PlayerData.level > playerLevel_)
    Record(t, "avatar level " + std::to_string(u.PlayerData.level));
  playerLevel_ = u.PlayerData.level;
  if (!v.ready()) return;
  // The first look at another map only sets the starting values, so nothing there is reported as
  // opened.
  if (&v.map() != watchedMap_.get()) {
    Watch(v);
    return;
  }
  if (!spent) return;
  for (Watched& w : watched_) {
    int now = w.Now(v);
    // The value kept is the highest seen, so a pad is recorded once, and a level going from 1 to 3
    // between looks gives one entry, "level 3".
    if (now <= w.value) continue;
    w.value = now;
    Record(t, w.level ? w.what + " " + std::to_string(now) : w.what);
  }
}

double AutoplaySummary::MapReachedAt(int index) const {
  // The earliest entry wins when a map was reached more than once.
  for (const auto& [map, t] : reached_)
    if (map == index) return t;
  return -1;
}

std::string AutoplaySummary::Text() const {
  std::string s = "autoplay: " + GameClock(time_) + " of game time, on map " + std::to_string(level_);
  if (reached_.size() > 1) s += " (reached at " + GameClock(reached_.back().second) + ")";
  s += "\n";
  double minutes = time_ / 60.0;
  char line[160];
  // 900 coins earned in 90 seconds are 1.5 minutes' worth, shown as 600 a minute; at time zero the
  // rate is 0 rather than a division by zero.
  std::snprintf(line, sizeof line, "  coins: %d held, %ld earned (%.0f a minute)\n", std::max(coins_, 0), earned_,
                minutes > 0 ? static_cast<double>(earned_) / minutes : 0.0);
  s += line;
  if (opened_.empty()) return s + "  opened: nothing yet\n";
  s += "  opened:";
  for (const Opened& o : opened_) s += "\n    " + GameClock(o.t) + "  " + o.what;
  return s + "\n";
}

nlohmann::json AutoplaySummary::Json() const {
  nlohmann::json opened = nlohmann::json::array();
  for (const Opened& o : opened_) opened.push_back({{"t", o.t}, {"map", o.map}, {"what", o.what}});
  nlohmann::json maps = nlohmann::json::array();
  for (const auto& [map, t] : reached_) maps.push_back({{"index", map}, {"t", t}});
  return {{"time", time_},   {"coins", std::max(coins_, 0)}, {"earned", earned_}, {"map", level_}, {"maps", maps},
          {"opened", opened}};
}

}  // namespace panmire
