#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pm {

// One local reminder: when (UTC seconds, and the local time as the player
// reads it, "yyyy-MM-dd HH:mm:ss") and what it says.
struct Reminder {
  int64_t utcSeconds = 0;
  std::string localTime;
  std::string text;
};

// The platform's local reminder service (notifications the device shows
// while the game is closed).
class Reminders {
 public:
  virtual ~Reminders() = default;
  virtual void ClearAll() = 0;
  virtual void Add(const Reminder& r) = 0;
};

// Keeps the reminders it is given (the dump lists them) and hands each to
// `forward` when a shell has a way to show them.
class RecordingReminders : public Reminders {
 public:
  void ClearAll() override {
    scheduled.clear();
    ++clears;
  }
  void Add(const Reminder& r) override {
    scheduled.push_back(r);
    if (forward) forward(r);
  }
  std::vector<Reminder> scheduled;
  int clears = 0;
  std::function<void(const Reminder&)> forward;
};

}  // namespace pm
