#pragma once
#include <span>

#include "core/GameEnums.h"
#include "core/UnlockOneByOne.h"
#include "platform/engine/FunctionRef.h"

namespace pm {
class Node;
}
class BoostPickups;
class Desk;
class Farm;
class GiveCoin;
class Machine;
class Map;
class Player;
class Truck;
struct MapPad;

namespace panmire {

// Everything the bot reads of the game, read-only: the current map's
// stations, desks, piles and pads, the avatar, the coins held and where the
// tutorial points. Stations come as const, and what the bot learns of them
// it learns through their own answers (Machine::Spots, Desk::Wanted,
// PayPad::Left, Map::ForEachPad...), the ones the dump shows.
class BotView {
 public:
  // The game as it stands now; not ready without a map and an avatar.
  static BotView Now();
  bool ready() const { return map_ && player_; }
  const Map& map() const { return *map_; }
  const Player& player() const { return *player_; }
  int coins() const { return coins_; }

  // Every machine and farm of the map (on show or not), with its place in its list.
  void Machines(pm::FunctionRef<void(const Machine&, int)> visit) const;
  void Farms(pm::FunctionRef<void(const Farm&, int)> visit) const;
  // Every desk on show, with its place in the list, the VIP desk last (-1).
  void Desks(pm::FunctionRef<void(const Desk&, int)> visit) const;
  // The coin piles of the map, collected or not.
  void Piles(pm::FunctionRef<void(const GiveCoin&)> visit) const;
  // Every pad of the map, the bin included (Map::ForEachPad).
  void Pads(pm::FunctionRef<void(const MapPad&)> visit) const;
  // The map's truck on show; null without one.
  const Truck* truck() const;
  // Dishes of `kind` the desks still wait for.
  int Wanted(AllGoodsKind kind) const;
  // A worker, a waiter is hired on this map.
  bool workerHired() const;
  bool waiterHired() const;
  // What the tutorial's arrow points at; null while it guides nothing.
  const pm::Node* guideTarget() const { return guide_; }
  // The camera is touring the map, away from the avatar.
  bool cameraAway() const { return cameraAway_; }
  // An advert covers the screen.
  bool advertShowing() const { return advertShowing_; }
  // The boost pick-ups lying on the floor: kind ("doubleCoin"...) and node.
  void Pickups(pm::FunctionRef<void(const char* kind, const pm::Node& at)> visit) const;
  // The newest panel open over the floor (or the wheel's view, or the no-ads
  // seller's talk, whose close is his "no") and the buttons a finger may
  // press on it now; `node` null while none is open.
  struct Panel {
    const pm::Node* node = nullptr;
    const pm::Node* free = nullptr;    // an offer's free button
    const pm::Node* advert = nullptr;  // an offer's advert button
    const pm::Node* close = nullptr;
  };
  const Panel& panel() const { return panel_; }
  // The order in which the current map offers its unlock pads (the
  // configuration's reveal sequence); empty without one.
  std::span<const UnlockOneByOne> RevealSequence() const;

 private:
  const Map* map_ = nullptr;
  const Player* player_ = nullptr;
  int coins_ = 0;
  const pm::Node* guide_ = nullptr;
  bool cameraAway_ = false;
  bool advertShowing_ = false;
  Panel panel_;
  BoostPickups* pickups_ = nullptr;
};

}  // namespace panmire
