#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Node;
}
class MapLevelConfig;
class PrefabRef;

// The boost pick-ups of the game scene: three slots, each placing a pick-up
// at one of the map's spots from time to time, as many times a scene as the
// map's configuration allows. The avatar walking into one opens its offer
// panel (through the scene controller), which consumes it. The double-coin
// slot (which also places the fast-eating and fast-cooking pick-ups) and
// the carry-more slot never show pick-ups at once, and neither places one
// while the other's boost runs.
class BoostPickups : public pm::Component {
 public:
  enum class Slot { AddCoin, DoubleCoin, MoreTake };
  static constexpr int kMinWait = 30;  // whole seconds between a consumed pick-up and the next
  static constexpr int kMaxWait = 59;
  static constexpr float kFreeGiftDelay = 3.0f;
  static constexpr float kSpotRadius = 0.5f;  // a pick-up this near a spot stands on it

  // --- per scene (set up with the map)
  int addCoinNum = 0, doubleCoinNum = 0, moreTakeNum = 0;  // pick-ups still allowed
  float addCoinTimer = 60, doubleCoinTimer = 60, moreTakeTimer = 60;
  bool canAddCoin = true, canDoubleCoin = true, canMoreTake = true;
  pm::Handle<pm::Node> AddCoinNode, DoubleCoinNode, MoreTakeNode;  // the pick-up lying there
  bool freeAddcoin = true;  // the second map's free coin gift is still to come in this scene

  // The scene's counts from the map's configuration and the first waits.
  void SetUp(const MapLevelConfig& config);
  // One fixed step of the three spawners, in the order add coin, double
  // coin, carry more. On the second map nothing spawns while its desk 1 is
  // closed; once it is open the one-time free coin gift comes first, 3 s later.
  void SpawnPickups(float dt);
  void DealAddCoin(float dt);
  void DealDoubleCoin(float dt);
  void DealMoreTake(float dt);
  // The slot's pick-up was touched (or its offer taken): it goes, and the
  // slot waits 30 … 59 s for the next. False (and nothing done) when none lies there.
  bool Consume(Slot slot);

  // What lies on the floor: the pick-up's kind ("addCoin", "doubleCoin",
  // "eatSpeed", "dealSpeed", "moreTake", as the configuration names their
  // templates) and its node.
  struct Pickup {
    const char* kind;
    pm::Node* node;
  };
  const std::vector<Pickup>& Pickups();
  static const char* KindOf(const pm::Node& pickup);

 private:
  pm::Handle<pm::Node>& NodeOf(Slot slot);
  // The slot's count, flag, wait and pick-up: places `what` on a free spot.
  void Spawn(int& num, bool& can, float& timer, pm::Handle<pm::Node>& lying, const PrefabRef& what,
             const std::vector<pm::Handle<pm::Node>>& spots);
  bool Taken(const pm::Node& spot) const;
  pm::Node* Place(const PrefabRef& what, const std::vector<pm::Handle<pm::Node>>& spots);
  void PlaceFreeCoinGift();
  static float NextWait();
  std::vector<Pickup> pickups_;
  bool doubleRuns_ = false, moreRuns_ = false;  // the boosts that hold the other slot back
  bool giftDue_ = false;                        // the second map's free coin gift is still to come
};
