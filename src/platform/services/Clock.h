#pragma once
#include <cstdint>
#include <ctime>

namespace pm {

// The device clock: UTC seconds and local calendar fields.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t UtcNowSeconds() const = 0;
  // Local time broken down (tm_mday is the day of the month).
  virtual std::tm LocalNow() const;
  int LocalDayOfMonth() const { return LocalNow().tm_mday; }
  // Offset of local time from UTC in seconds.
  virtual int64_t LocalOffsetSeconds() const;
};

class SystemClock : public Clock {
 public:
  int64_t UtcNowSeconds() const override;
};

// A settable clock: starts at `start` and advances with the engine's game
// time (or stays put when `followGameTime` is false); Shift moves it alone.
class ManualClock : public Clock {
 public:
  explicit ManualClock(int64_t start, bool followGameTime = true, int64_t localOffset = 0);
  int64_t UtcNowSeconds() const override;
  int64_t LocalOffsetSeconds() const override { return localOffset_; }
  void Set(int64_t t);
  void Shift(int64_t seconds) { shift_ += seconds; }
  void SetLocalOffset(int64_t s) { localOffset_ = s; }

 private:
  int64_t start_;
  int64_t shift_ = 0;
  double base_ = 0;  // game time when started
  bool follow_;
  int64_t localOffset_;
};

}  // namespace pm
