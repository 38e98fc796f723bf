/*
 * Supplies UTC seconds and derives local time from them. LocalNow builds on the two virtual calls
 * for time and offset, so a manual clock controls both.
 */
#include "platform/services/Clock.h"

#include <chrono>

#include "platform/engine/Engine.h"

namespace pm {

std::tm Clock::LocalNow() const {
  // The offset is added first and the sum read as UTC: 23:30 with offset 3600 gives 00:30 the next
  // day.
  std::time_t t = static_cast<std::time_t>(UtcNowSeconds() + LocalOffsetSeconds());
  std::tm out{};
  gmtime_r(&t, &out);
  return out;
}

int64_t Clock::LocalOffsetSeconds() const {
  std::time_t t = static_cast<std::time_t>(UtcNowSeconds());
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

int64_t SystemClock::UtcNowSeconds() const {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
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
