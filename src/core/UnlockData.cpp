#include "core/UnlockData.h"

UnlockData UnlockData::Empty() {
  UnlockData d;
  d.allMachineUnlockPay.assign(kMachines, 0);
  d.allDeskUnlockPay.assign(kDesks, 0);
  return d;
}
