#pragma once
#include <vector>

#include "core/JsonReader.h"

// The lucky wheel's daily state.
class LuckData {
 public:
  static constexpr size_t kSlots = 6;

  int FreeNum = 1;                // free spins left today
  std::vector<int> AllLuckIndex;  // the six slots, as indices into the prize table
  // Local date of the last daily reset as yyyymmdd (older records: the day
  // of the month, which reads as a date long past).
  int day = -1;

  bool operator==(const LuckData&) const = default;

  template <class Self, class V>
  static void Fields(Self& d, V& v) {
    v.Opt("FreeNum", d.FreeNum);
    v.Opt("AllLuckIndex", d.AllLuckIndex, MaxItems{kSlots});
    v.Opt("day", d.day);
  }
};
