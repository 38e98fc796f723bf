#include "headless/autoplay/AutoplaySummary.h"

#include <cmath>
#include <cstdio>

#include "core/GameSet.h"
#include "core/MapData.h"
#include "farms/Farm.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "floor/Unlock.h"
#include "game/GameManager.h"

namespace panmire {

namespace {

using PadList = std::vector<pm::Handle<Unlock>> Map::*;

template <PadList List>
int PadOpen(const Map& m, size_t i) {
  const Unlock* pad = (m.*List)[i].get();
  return pad && pad->Price() >= 0 && pad->Left() == 0 ? 1 : 0;
}

int MachineLevel(const Map& m, size_t i) {
  const Machine* machine = m.machines[i].get();
  const MapData* rec = machine ? machine->Record() : nullptr;
  return rec ? rec->level : 0;
}

int FarmLevel(const Map& m, size_t i) {
  const Farm* farm = m.farms[i].get();
  return farm ? farm->Level() : 0;
}

}  // namespace

std::string GameClock(double seconds) {
  long s = std::lround(std::max(0.0, seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

void AutoplaySummary::Record(double t, std::string what) { opened_.push_back({t, level_, std::move(what)}); }

void AutoplaySummary::Watch(Map& map) {
  watchedMap_ = pm::Handle<Map>::From(&map);
  watched_.clear();
  auto pads = [&](const auto& list, auto read, const char* name, bool numbered) {
    for (size_t i = 0; i < list.size(); ++i)
      if (const Unlock* pad = list[i].get())
        watched_.push_back(
            {numbered ? std::string(name) + " " + std::to_string(pad->index) : std::string(name), 0, read, i});
  };
  pads(map.machinesUnlock, &PadOpen<&Map::machinesUnlock>, "machine", true);
  pads(map.desksUnlock, &PadOpen<&Map::desksUnlock>, "desk", true);
  pads(map.workersUnlock, &PadOpen<&Map::workersUnlock>, "worker", false);
  pads(map.waitersUnlock, &PadOpen<&Map::waitersUnlock>, "waiter", false);
  for (size_t i = 0; i < map.machines.size(); ++i)
    watched_.push_back({"machine " + std::to_string(i) + " level", 0, &MachineLevel, i});
  for (size_t i = 0; i < map.farms.size(); ++i)
    watched_.push_back({"farm " + std::to_string(i) + " level", 0, &FarmLevel, i});
  // What was open before the run looked is not news.
  for (Watched& w : watched_) w.value = w.read(map, w.index);
}

void AutoplaySummary::Observe(double t) {
  time_ = t;
  GameSet* g = GameSet::Existing();
  if (!g) return;
  const UserData& u = g->userData;
  // Coins go down when spent and when a new map starts; only rises are earnings.
  if (coins_ >= 0 && u.Coin > coins_) earned_ += u.Coin - coins_;
  // Pads open and levels rise only as coins are paid in: unchanged coins, nothing to look at.
  bool spent = coins_ >= 0 && u.Coin < coins_;
  coins_ = u.Coin;
  if (u.NowLevel != level_) {
    if (level_ >= 0) Record(t, "map " + std::to_string(u.NowLevel));
    level_ = u.NowLevel;
    reached_.emplace_back(level_, reached_.empty() ? 0.0 : t);
  }
  if (playerLevel_ >= 0 && u.PlayerData.level > playerLevel_)
    Record(t, "avatar level " + std::to_string(u.PlayerData.level));
  playerLevel_ = u.PlayerData.level;
  GameManager* gm = GameManager::Get();
  Map* map = gm ? gm->nowMap.get() : nullptr;
  if (!map) return;
  if (map != watchedMap_.get()) {
    Watch(*map);
    return;
  }
  if (!spent) return;
  for (Watched& w : watched_) {
    int now = w.read(*map, w.index);
    if (now <= w.value) continue;
    w.value = now;
    Record(t, w.read == &MachineLevel || w.read == &FarmLevel ? w.what + " " + std::to_string(now) : w.what);
  }
}

double AutoplaySummary::MapReachedAt(int index) const {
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
