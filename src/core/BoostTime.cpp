#include "core/BoostTime.h"

#include <algorithm>

#include "core/UserData.h"

void BoostTime::Extend(UserData& u, int64_t& end, int64_t now) {
  Settle(u, now);
  end = std::max(now, end) + kSeconds;
  Settle(u, now);
}

void BoostTime::Settle(UserData& u, int64_t now) {
  int64_t* ends[] = {&u.doubleCoinTimer, &u.moreTakeTimer, &u.eatSpeedTimer, &u.dealSpeedTimer};
  if (now < u.clockSeen) {
    const int64_t back = u.clockSeen - now;
    for (int64_t* end : ends)
      if (*end > now) *end = std::max(now, *end - back);
    u.clockSeen = now;
  }
  // Reckoned up to now while a boost runs, else up to the last end passed:
  // an idle record does not change every second.
  const int64_t last =
      std::max(std::max(u.doubleCoinTimer, u.moreTakeTimer), std::max(u.eatSpeedTimer, u.dealSpeedTimer));
  if (last > u.clockSeen) u.clockSeen = std::min(now, last);
}
