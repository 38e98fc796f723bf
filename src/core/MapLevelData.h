#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "core/MapData.h"
#include "core/UnlockData.h"

class JsonReader;

// The saved state of one map level: its stations, open desks, the coins paid
// into its unlock pads and into the pad that opens the next map.
class MapLevelData {
 public:
  MapData truck;
  MapData machine1, machine2, machine3;  // selected by a machine's dataIndex 0, 1, 2
  MapData farm1, farm2, farm3;           // selected by a farm's dataIndex 0, 1, 2
  MapData waiter;
  MapData worker;
  std::vector<bool> desk;  // one open flag per desk position 0-7
  UnlockData unlockData;
  bool takedMoney = false;  // the starting coin pile has been collected
  int payNum = 0;           // coins paid into the next-map pad

  // The entry start-up adds for a map the record does not know yet: truck
  // open, everything else locked, eight closed desks, nothing paid.
  static MapLevelData NewEntry();
  // Brings the desk and pad lists to their full length (records written by
  // damaged or older builds); true when something had to be added.
  bool RepairLists();
};

void ReadFields(JsonReader& r, MapLevelData& d);
void to_json(nlohmann::json& j, const MapLevelData& d);
void from_json(const nlohmann::json& j, MapLevelData& d);
