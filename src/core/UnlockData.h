#pragma once
#include <vector>

#include "core/GameEnums.h"
#include "core/JsonReader.h"

// Per unlock pad of one map: in the progress record the coins paid so far, in
// the configuration asset the prices.
class UnlockData {
 public:
  static constexpr size_t kMachines = 3;
  static constexpr size_t kDesks = 8;

  std::vector<int> allMachineUnlockPay;  // per machine index 0-2
  std::vector<int> allDeskUnlockPay;     // per desk index 0-7
  int waiterUnlockPay = 0;
  int workerUnlockPay = 0;

  // Nothing paid on any pad: three machine and eight desk entries.
  static UnlockData Empty();

  // The entry of the pad of `kind` and `index` (the index matters only for
  // machines and desks); null outside the lists.
  const int* Entry(UnlockKind kind, int index) const;
  int* Entry(UnlockKind kind, int index) {
    return const_cast<int*>(static_cast<const UnlockData&>(*this).Entry(kind, index));
  }

  bool operator==(const UnlockData&) const = default;

  template <class Self, class V>
  static void Fields(Self& d, V& v) {
    v.Core("allMachineUnlockPay", d.allMachineUnlockPay, MaxItems{kMachines});
    v.Core("allDeskUnlockPay", d.allDeskUnlockPay, MaxItems{kDesks});
    v.Core("waiterUnlockPay", d.waiterUnlockPay);
    v.Core("workerUnlockPay", d.workerUnlockPay);
  }
};
