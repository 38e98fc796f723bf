#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Handle.h"

class Map;
class Unlock;

namespace panmire {

class BotView;

// What an autoplay run achieved, watched from outside the game: coins held
// and earned, every pad opened and level gained (with the game time it
// happened), the maps reached.
class AutoplaySummary {
 public:
  struct Opened {
    double t = 0;
    int map = 0;
    std::string what;
  };

  // Reads the game at game time `t` (seconds since the run began), the map
  // through the bot's view, and records what changed since the last look.
  void Observe(double t, const BotView& v);

  double time() const { return time_; }
  long earned() const { return earned_; }
  int coins() const { return coins_; }
  int mapIndex() const { return level_; }
  const std::vector<Opened>& opened() const { return opened_; }
  // Game time at which map `index` was reached; -1 when it was not (0 for the starting map).
  double MapReachedAt(int index) const;

  // A few readable lines: time, map, coins, and what opened when.
  std::string Text() const;
  nlohmann::json Json() const;

 private:
  // One thing that opens (an unlock pad) or rises (a level): its current
  // value and how to read it; each watches its own station.
  struct Watched {
    std::string what;
    int value = 0;
    bool level = false;  // a level, named with its value
    pm::Handle<const Unlock> pad;
    int (*read)(const BotView&, int) = nullptr;  // a level: of the station at `index`
    int index = 0;
    int Now(const BotView& v) const;
  };
  void Watch(const BotView& v);
  void Record(double t, std::string what);

  double time_ = 0;
  long earned_ = 0;
  int coins_ = -1;
  int level_ = -1;
  std::vector<std::pair<int, double>> reached_;
  std::vector<Opened> opened_;
  pm::Handle<const Map> watchedMap_;
  std::vector<Watched> watched_;
  int playerLevel_ = -1;
};

// "m:ss" of game seconds.
std::string GameClock(double seconds);

}  // namespace panmire
