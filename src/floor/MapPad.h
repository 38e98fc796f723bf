#pragma once
#include <optional>
#include <string_view>

#include "core/GameEnums.h"
#include "floor/TriggerZone.h"
#include "platform/engine/Math.h"

namespace pm {
class Collider;
class Node;
}  // namespace pm
class PayPad;

// One pad of the current map as Map::ForEachPad lists it: what the dump
// shows under "pads", what the bot pays into and where a carrier stands to
// use it. The waste bin is listed with the pads (it takes goods, not coins).
struct MapPad {
  TriggerZone zone = TriggerZone::None;  // the tag of its trigger volume
  // The kind of station it opens or upgrades, as the enumeration names it
  // (unlock, machine and farm pads); empty for the others.
  std::string_view kind;
  // An unlock pad's index; for the pads of listed stations (machines, farms,
  // staff) the station's place in its list; none for the map's own and the truck's.
  std::optional<int> index;
  // What unlock pads open.
  std::optional<UnlockKind> opens;
  const PayPad* pad = nullptr;           // null for the bin
  const pm::Node* node = nullptr;        // the pad itself, where the dump places it
  const pm::Collider* volume = nullptr;  // its trigger, when the map knows it
  // The station it belongs to: the machine, farm, truck or member of staff
  // it upgrades; an unlock pad itself; the map for its own pads and the bin.
  const pm::Node* owner = nullptr;
  // Where a carrier stands to give to it (coins, or the bin's goods): the
  // middle of its volume on the floor, the bin's standing point.
  pm::Vector3 in{0.0f};

  // Up and taking what it is for now: coins (PayPad::TakesCoins), or the
  // bin's goods while it is shown. The dump's "visible".
  bool Open() const;
  // Coins still to pay; -1 for the bin.
  int Left() const;
};
