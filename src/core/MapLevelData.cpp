/*
 * Lengthens three saved lists to full size, new desks being closed; entries already there and
 * longer lists stay as they are.
 */
#include "core/MapLevelData.h"

bool MapLevelData::RepairLists() {
  bool changed = false;
  auto grow = [&changed](auto& list, size_t n) {
    if (list.size() < n) {
      list.resize(n);
      changed = true;
    }
  };
  grow(desk, UnlockData::kDesks);
  grow(unlockData.allDeskUnlockPay, UnlockData::kDesks);
  grow(unlockData.allMachineUnlockPay, UnlockData::kMachines);
  return changed;
}
