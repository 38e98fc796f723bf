#pragma once
#include <vector>

#include "core/GameEnums.h"
#include "core/PayPad.h"
#include "core/PayStep.h"
#include "floor/MapPad.h"
#include "platform/engine/Component.h"
#include "platform/engine/FunctionRef.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/physics/Shape.h"

namespace pm {
class Animation;
class Collider;
class Node;
class ParticleSystem;
class TextMesh;
}  // namespace pm
class Desk;
class Farm;
class LuckRotate;
class Machine;
class NoADSeller;
class TipsUI;
class Truck;
class Unlock;
class Waiter;
class Worker;

// One restaurant level, at the root of its map prefab. It holds every
// station, pad and anchor of the map (the scene data; the code never
// creates, resizes or reorders these lists), shows which stations and pads
// are open from the saved state and the reveal sequence, and runs its own
// three spots: the avatar upgrade pad, the next-map pad and the waste bin.
class Map : public pm::Component {
 public:
  static constexpr float kHiddenMarkerHeight = -10.0f;
  static constexpr float kRiseFrom = -1.5f;
  static constexpr float kRiseTime = 1.0f;

  // --- scene data
  int mapIndex = 0;
  pm::Handle<Truck> truck;
  std::vector<pm::Handle<Machine>> machines;
  std::vector<pm::Handle<Unlock>> machinesUnlock;
  std::vector<pm::Handle<Worker>> workers;
  std::vector<pm::Handle<Unlock>> workersUnlock;
  std::vector<pm::Handle<Waiter>> waiters;
  std::vector<pm::Handle<Unlock>> waitersUnlock;
  std::vector<pm::Handle<Desk>> desks;
  std::vector<pm::Handle<Unlock>> desksUnlock;
  std::vector<pm::Handle<Farm>> farms;
  pm::Handle<pm::Node> NPCNode;
  pm::Handle<pm::Node> KillNode;
  pm::Handle<Desk> VIPDesk;
  pm::Handle<NoADSeller> noADSeller;
  pm::Handle<LuckRotate> luckRotate;
  pm::Handle<pm::Node> TipNode;
  pm::Handle<pm::Node> allUI;
  pm::Handle<pm::Node> canUpNode;
  pm::Handle<pm::Node> maxNode;
  pm::Handle<pm::TextMesh> payNumLab;
  pm::Handle<pm::TextMesh> levelNumLab;
  pm::Handle<pm::Node> addPowerNode;
  pm::Handle<pm::Node> addSpeedNode;
  pm::Handle<pm::Collider> payCollider;
  pm::Handle<pm::Node> canUpAni;
  pm::Handle<pm::Node> ThrowTipsNode;
  pm::Handle<pm::Node> ThrowAllUI;
  pm::Handle<pm::Node> throwAIPos;
  pm::Handle<pm::Node> TipNodeNextLevel;
  pm::Handle<pm::Node> allUINextLevel;
  pm::Handle<pm::TextMesh> payNumNextLevelLab;
  pm::Handle<pm::Node> allNextLevelNode;
  pm::Handle<pm::ParticleSystem> nextLevelEff;
  pm::Handle<pm::Node> lockNode;
  pm::Handle<pm::Node> camStayPos;
  pm::Handle<pm::Animation> doorAni;
  pm::Handle<pm::Node> giveCoin;
  pm::Handle<pm::Node> PlayerPos;
  std::vector<pm::Handle<pm::Node>> allDoubleAddPos;
  std::vector<pm::Handle<pm::Node>> allCoinAddPos;
  std::vector<pm::Handle<pm::Node>> allMoreTakePos;
  // Where the floor ends, for the walkable grid staff walk on.
  pm::Vector3 navMin{-10, 0, -10};
  pm::Vector3 navMax{10, 0, 10};
  // What the camera shows of the map (map space, x and z; y unused): the
  // walls, the street where guests queue, and room above the back wall for
  // what stands against it. The navigation box unless the map says.
  pm::Vector3 viewMin{-10, 0, -10};
  pm::Vector3 viewMax{10, 0, 10};

  // --- run time
  pm::Handle<TipsUI> tipsUINode1, tipsUINode2, tipsUINode3;  // upgrade, bin, next map
  bool canShow1 = true;
  bool canShow3 = true;
  bool isMax = false;
  PayStep playerPay;     // the avatar upgrade pad's ramp (payNum, everyPay)
  PayStep nextLevelPay;  // the next-map pad's ramp (payNumNextLevel, everyPayNextLevel)
  bool state = false;
  bool canShowTeach1 = true, canShowTeach2 = true, canShowTeach3 = true, canShowTeach4 = true;
  bool canShowTeach5 = true, canShowTeach6 = true, canShowTeach7 = true, canShowTeach8 = true;
  bool canTeachThrow = true;

  // The map's own pads, as carriers see them.
  class OwnPad : public PayPad {
   public:
    using Op = void (Map::*)();
    using Count = int (Map::*)() const;
    using Test = bool (Map::*)() const;
    OwnPad(Map& m, Op start, Op end, Op pay, Count left, Test takes)
        : map_(m), start_(start), end_(end), pay_(pay), left_(left), takes_(takes) {}
    void PayStart() override { (map_.*start_)(); }
    void PayEnd() override { (map_.*end_)(); }
    void Pay1() override { (map_.*pay_)(); }
    int Left() const override { return (map_.*left_)(); }
    bool TakesCoins() const override { return (map_.*takes_)(); }

   private:
    Map& map_;
    Op start_, end_, pay_;
    Count left_;
    Test takes_;
  };
  OwnPad playerUpPad{*this, &Map::PayStart, &Map::PayEnd, &Map::Pay1, &Map::PlayerUpLeft, &Map::PlayerUpTakes};
  OwnPad nextLevelPad{
      *this, &Map::NextLevelStart, &Map::NextLevelEnd, &Map::PayNextLevel1, &Map::NextLevelLeft, &Map::NextLevelTakes};

  // --- operations
  // Recomputes which stations are open from their pads and shows stations
  // and pads along the reveal sequence; stations that just opened rise.
  void SetAllUnlockState();
  // Shows or hides the avatar upgrade and next-map markers and labels.
  void SetUpUIState(bool isShow);
  void SetLuckRotateState(bool isShow);
  void PayStart();
  void PayEnd();
  // One ramped pay step into the avatar upgrade.
  void Pay1();
  void NextLevelStart();
  void NextLevelEnd();
  // One ramped pay step into the next map.
  void PayNextLevel1();
  void ThrowStart();
  void ThrowEnd();
  // Per frame: the three labels.
  void SetTipState();
  void SetThrowTipState();
  void SetNextLevelTipState();
  // Per fixed step: the avatar upgrade pad, then the next-map pad.
  void SetUIState();
  void SetNextLevelUIState();
  // Tutorial hints (the tutorial decides them, through the scene
  // controller): the one-off hints of this map, which end in the throw and
  // next-map check.
  void BuyableTeach();

  // Stations by the index a trigger volume names; null outside the lists
  // (-1 is the VIP desk).
  Machine* MachineAt(int index) const;
  Desk* DeskAt(int index) const;
  Farm* FarmAt(int index) const;
  Worker* WorkerAt(int index) const;
  Waiter* WaiterAt(int index) const;
  // Dishes of `kind` the parties at the desks on show (the VIP desk too)
  // still wait for (Desk::Wants).
  int Wanted(AllGoodsKind kind) const;
  // The next map exists.
  bool HasNextLevel() const;
  // The world box the walkable grid covers (navMin to navMax, turned with the map).
  pm::Aabb NavBounds() const;
  // Every pad of the map, the waste bin included, in the dump's order: the
  // avatar upgrade, the next map, the bin, the unlock pads (machines, desks,
  // workers, waiters), then the upgrade pads of the machines, farms, truck,
  // workers and waiters. Pads whose object or volume the map lacks are left out.
  void ForEachPad(pm::FunctionRef<void(const MapPad&)> visit) const;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  // The own pads' facts (OwnPad binds them).
  int PlayerUpLeft() const;
  bool PlayerUpTakes() const;
  int NextLevelLeft() const;
  bool NextLevelTakes() const;
  void MakeLabels();
  void PlaceStartingPile();
  void BakeNavigation();
  void StartNextLevel();
  void CheckSeller();
  // The open flags from paid >= price of every pad.
  void RecordOpenFlags();
  // The reveal sequence up to its first closed entry.
  void WalkRevealSequence(int& lastMachine, int& lastDesk) const;
  void ShowMachines(int lastMachine);
  void ShowStaff();
  void ShowDesks(int lastDesk);
  // Raises a desk that has just opened (the VIP desk at once).
  void RaiseDesk(Desk& desk);
  // Bakes the walkable grid again once stations that appear now stand.
  void RebakeAfterRise();
  bool transitionStarted_ = false;
  bool rebakeQueued_ = false;
  bool firstDisplay_ = true;  // the display at scene start, before anything opens in this scene
};
