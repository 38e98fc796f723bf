#include "core/MapLevelData.h"

#include "core/RecordJson.h"

MapLevelData MapLevelData::NewEntry() {
  MapLevelData d;
  d.truck.isUnlock = true;
  d.desk.assign(UnlockData::kDesks, false);
  d.unlockData = UnlockData::Empty();
  return d;
}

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

void ReadFields(JsonReader& r, MapLevelData& d) {
  r.Core("truck", d.truck);
  r.Core("machine1", d.machine1);
  r.Opt("machine2", d.machine2);
  r.Opt("machine3", d.machine3);
  r.Opt("farm1", d.farm1);
  r.Opt("farm2", d.farm2);
  r.Opt("farm3", d.farm3);
  r.Opt("waiter", d.waiter);
  r.Opt("worker", d.worker);
  r.Core("desk", d.desk);
  r.Core("unlockData", d.unlockData);
  r.Opt("takedMoney", d.takedMoney);
  r.Opt("payNum", d.payNum);
}

void to_json(nlohmann::json& j, const MapLevelData& d) {
  j = {{"truck", d.truck},   {"machine1", d.machine1}, {"machine2", d.machine2},     {"machine3", d.machine3},
       {"farm1", d.farm1},   {"farm2", d.farm2},       {"farm3", d.farm3},           {"waiter", d.waiter},
       {"worker", d.worker}, {"desk", d.desk},         {"unlockData", d.unlockData}, {"takedMoney", d.takedMoney},
       {"payNum", d.payNum}};
}

void from_json(const nlohmann::json& j, MapLevelData& d) { FromJsonStrict(j, d, "MapLevelData"); }
