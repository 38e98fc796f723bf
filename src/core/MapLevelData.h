#pragma once
#include <vector>

#include "core/JsonReader.h"
#include "core/MapData.h"
#include "core/UnlockData.h"

// The saved state of one map level: its stations, open desks, the coins paid
// into its unlock pads and into the pad that opens the next map. A new value
// is the entry of a map the player has not played: truck open, everything
// else locked, eight closed desks, nothing paid (also what a damaged saved
// entry falls back to, field by field).
class MapLevelData {
 public:
  MapData truck{0, true, 0};
  MapData machine1, machine2, machine3;  // selected by a machine's dataIndex 0, 1, 2
  MapData farm1, farm2, farm3;           // selected by a farm's dataIndex 0, 1, 2
  MapData waiter;
  MapData worker;
  std::vector<bool> desk = std::vector<bool>(UnlockData::kDesks, false);  // one open flag per desk position 0-7
  UnlockData unlockData = UnlockData::Empty();
  bool takedMoney = false;  // the starting coin pile has been collected
  int payNum = 0;           // coins paid into the next-map pad

  // The entry start-up adds for a map the record does not know yet.
  static MapLevelData NewEntry() { return MapLevelData(); }
  // The machine record of a machine's dataIndex (0 machine1, 1 machine2,
  // 2 machine3); null for any other index.
  MapData* MachineRecord(int index) {
    switch (index) {
      case 0: return &machine1;
      case 1: return &machine2;
      case 2: return &machine3;
      default: return nullptr;
    }
  }
  const MapData* MachineRecord(int index) const { return const_cast<MapLevelData&>(*this).MachineRecord(index); }
  // Brings the desk and pad lists to their full length (records written by
  // damaged or older builds); true when something had to be added.
  bool RepairLists();

  bool operator==(const MapLevelData&) const = default;

  template <class Self, class V>
  static void Fields(Self& d, V& v) {
    v.Core("truck", d.truck);
    v.Core("machine1", d.machine1);
    v.Opt("machine2", d.machine2);
    v.Opt("machine3", d.machine3);
    v.Opt("farm1", d.farm1);
    v.Opt("farm2", d.farm2);
    v.Opt("farm3", d.farm3);
    v.Opt("waiter", d.waiter);
    v.Opt("worker", d.worker);
    v.Core("desk", d.desk, MaxItems{UnlockData::kDesks});
    v.Core("unlockData", d.unlockData);
    v.Opt("takedMoney", d.takedMoney);
    v.Opt("payNum", d.payNum);
  }
};
