/*
 * Builds a record with nothing paid and finds a pad's entry by kind and index.
 */
#include "core/UnlockData.h"

UnlockData UnlockData::Empty() {
  UnlockData d;
  d.allMachineUnlockPay.assign(kMachines, 0);
  d.allDeskUnlockPay.assign(kDesks, 0);
  return d;
}

const int* UnlockData::Entry(UnlockKind kind, int index) const {
  auto in = [index](const std::vector<int>& list) {
    // Checks the list's real length, not kMachines or kDesks, because a default-constructed record
    // has empty lists. The pointer holds only until the list is resized.
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
  };
  switch (kind) {
    case UnlockKind::Worker: return &workerUnlockPay;
    case UnlockKind::Waiter: return &waiterUnlockPay;
    case UnlockKind::Machine: return in(allMachineUnlockPay);
    case UnlockKind::Desk: return in(allDeskUnlockPay);
  }
  return nullptr;
}
