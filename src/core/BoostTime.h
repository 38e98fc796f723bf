#pragma once
#include <cstdint>

class UserData;

// The four timed boosts (double coins, carry more, fast eating, fast
// cooking) keep only their end times in the record, as Unix seconds, so a
// boost runs on while the game is closed.
class BoostTime {
 public:
  static constexpr int64_t kSeconds = 180;  // one grant

  // One grant of the boost ending at `end`: 180 s more, from its end while
  // it still runs, else from now. Settles the clock first.
  static void Extend(UserData& u, int64_t& end, int64_t now);

  // Keeps a device clock set back from giving boosts time: when `now` lies
  // before the time the record last reckoned at, every end still ahead of
  // now moves back by the difference, so a running boost keeps the time it
  // had left and an ended one stays ended. The time reckoned at is kept in
  // the record while a boost runs (and up to the last end once they stop),
  // so a clock set back while the game was closed is caught too. A clock set
  // forwards ends boosts early: that cannot be told from time gone by.
  static void Settle(UserData& u, int64_t now);
};
