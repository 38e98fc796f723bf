#pragma once
#include <string_view>

namespace pm {
class Node;
}

// What a trigger volume means to a carrier, read from its tag.
enum class TriggerZone {
  None,
  // exchange zones
  MachineOut,
  FarmOut_Cow,
  Truck,
  Machine,
  FarmRaw_Chicken,
  FarmRaw_Fish,
  FarmRaw_Cow,
  Desk,
  Throw,
  GiveCoin,
  Farm,
  // pay pads
  PlayerUp,
  NextLevel,
  MachineUp,
  TruckUp,
  Unlock,
  WorkerUp,
  WaiterUp,
  FarmUp,
  // the avatar's other zones
  Seller,
  Luck,
  MoreTake,
  DoubleMoney,
  GiveMoney,
  DealSpeed,
  EatSpeed,
  Coin,
};

class TriggerZones {
 public:
  static TriggerZone Of(std::string_view tag);
  // The tag of a zone; null for None.
  static const char* Name(TriggerZone z);
  static bool IsPayPad(TriggerZone z) { return z >= TriggerZone::PlayerUp && z <= TriggerZone::FarmUp; }
  // The station index a volume names ("-1" is the VIP desk); false when the
  // name is not a whole number.
  static bool Index(const pm::Node& volume, int& index);
};
