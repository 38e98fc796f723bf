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
  int64_t last = 0;
  for (int64_t* end : ends) last = std::max(last, *end);
  const int64_t seen = std::min(now, last);
  if (seen > u.clockSeen) u.clockSeen = seen;
}
