#include "core/UnlockData.h"

#include "core/RecordJson.h"

UnlockData UnlockData::Empty() {
  UnlockData d;
  d.allMachineUnlockPay.assign(kMachines, 0);
  d.allDeskUnlockPay.assign(kDesks, 0);
  return d;
}

void ReadFields(JsonReader& r, UnlockData& d) {
  r.Core("allMachineUnlockPay", d.allMachineUnlockPay);
  r.Core("allDeskUnlockPay", d.allDeskUnlockPay);
  r.Core("waiterUnlockPay", d.waiterUnlockPay);
  r.Core("workerUnlockPay", d.workerUnlockPay);
}

void to_json(nlohmann::json& j, const UnlockData& d) {
  j = {{"allMachineUnlockPay", d.allMachineUnlockPay},
       {"allDeskUnlockPay", d.allDeskUnlockPay},
       {"waiterUnlockPay", d.waiterUnlockPay},
       {"workerUnlockPay", d.workerUnlockPay}};
}

void from_json(const nlohmann::json& j, UnlockData& d) { FromJsonStrict(j, d, "UnlockData"); }
