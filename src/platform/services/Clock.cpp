#include "platform/services/Clock.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace pm {

std::tm Clock::LocalNow() const {
  // Broken down in 64 bits, not through time_t: the web build's time_t has
  // 32 bits and would put a day of 2038 or later in 1901.
  const int64_t t = UtcNowSeconds() + LocalOffsetSeconds();
  int64_t days = t / 86400, secs = t % 86400;
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  const std::chrono::sys_days day{std::chrono::days{days}};
  const std::chrono::year_month_day ymd{day};
  const std::chrono::sys_days newYear{ymd.year() / std::chrono::January / 1};
  std::tm out{};
  out.tm_year = static_cast<int>(ymd.year()) - 1900;
  out.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
  out.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
  out.tm_hour = static_cast<int>(secs / 3600);
  out.tm_min = static_cast<int>(secs % 3600 / 60);
  out.tm_sec = static_cast<int>(secs % 60);
  out.tm_wday = static_cast<int>(std::chrono::weekday{day}.c_encoding());
  out.tm_yday = static_cast<int>((day - newYear).count());
  return out;
}

int64_t Clock::LocalOffsetSeconds() const {
  int64_t utc = UtcNowSeconds();
  // Past a 32-bit time_t's end, ask about the same date an earlier 28-year
  // cycle (same weekdays and leap years), where the time-zone rules repeat.
  constexpr int64_t kCycle = int64_t{10227} * 86400;
  while (utc > std::numeric_limits<std::time_t>::max()) utc -= kCycle;
  std::time_t t = static_cast<std::time_t>(utc);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

int64_t SystemClock::UtcNowSeconds() const {
#ifdef __EMSCRIPTEN__
  // The browser's clock in milliseconds, as a double: the C library's
  // time_t there has 32 bits and would wrap in 2038.
  return static_cast<int64_t>(std::floor(emscripten_date_now() / 1000.0));
#else
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
#endif
}

ManualClock::ManualClock(int64_t start, bool followGameTime, int64_t localOffset)
    : start_(start), follow_(followGameTime), localOffset_(localOffset) {
  if (follow_ && Engine::Current()) base_ = Engine::Current()->time().unscaledTime;
}

int64_t ManualClock::UtcNowSeconds() const {
  double elapsed = 0;
  if (follow_ && Engine::Current()) elapsed = Engine::Current()->time().unscaledTime - base_;
  // Part seconds are dropped: start 100, shift 60 and 2.9 elapsed give 162.
  return start_ + shift_ + static_cast<int64_t>(elapsed);
}

void ManualClock::Set(int64_t t) {
  start_ = t;
  shift_ = 0;
  if (follow_ && Engine::Current()) base_ = Engine::Current()->time().unscaledTime;
}

}  // namespace pm
