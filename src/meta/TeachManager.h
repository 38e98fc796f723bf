#pragma once
#include <string>

#include "core/GameSet.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Node;
class Text;
}  // namespace pm
class FarmForChicken;
class Machine;
class Map;

// The tutorial: an arrow at the avatar turned towards the current target, a
// marker on the target and a tip box on the HUD. The first map walks the ten
// steps of the restaurant loop; later maps get a short first-steps chain;
// the map asks every fixed step for the one-off hints (BuyableTeach,
// CheckThrow). Each step arms one of GameSet's slots and waits for the part
// of the game where the awaited action happens to invoke it; only the ten
// step flags and the chicken flag are saved, the rest is rebuilt at every
// scene start by CheckTeachState.
class TeachManager : public pm::Component {
 public:
  static constexpr float kArrowMinDistance = 7.0f;  // nearer than this only the target's marker shows
  static constexpr float kTipScaleTime = 0.2f;
  static constexpr float kWellDoneTime = 1.0f;  // the "well done" tip after the first pick-up
  static constexpr float kChickenChainDelay = 2.0f;
  static constexpr float kChickenReadyDelay = 1.0f;
  static constexpr float kChickenWatchPeriod = 0.5f;
  static constexpr float kThrowTipTime = 3.0f;
  static constexpr float kSameSpot = 0.5f;  // a coin pile this near the map's anchor is the starting pile

  // --- scene data
  pm::Handle<pm::Node> TeachRootUI;  // the tip panel; hidden means no tip
  pm::Handle<pm::Node> TeachTipsUI;  // the box inside it, scaled in with each tip
  pm::Handle<pm::Text> TeachTipsLab;
  pm::Handle<pm::Node> playerArrow;  // placed at the avatar, turned to the target
  pm::Handle<pm::Node> objArrow;     // placed on the target

  // --- run time
  // Where the arrow points, and where the avatar (or the autoplay bot) goes:
  // a pad or volume to stand on, a farm item to walk into, or the camera
  // tour's spot; empty while it guides nothing.
  pm::Handle<pm::Node> PlayerTargetPos;

  // Start or resume at scene start (the scene controller calls it once the
  // camera introduction is under way).
  virtual void CheckTeachState();
  // The free coin gift of the second map has been placed.
  virtual void TakeFreeCoin();
  // The one-off hints a map offers, every fixed step of the map.
  virtual void BuyableTeach(Map& map);
  // The full-stack throw hint and the next-map hint.
  virtual void CheckThrow(Map& map);

  void HideAll();
  void SetArrowTarget(pm::Node* target);
  void ShowTips(const std::string& msg);

  // The first map's steps; each does nothing once its flag is set.
  void Teach_1();
  void Teach_2();
  void Teach_3();
  void Teach_4();
  void Teach_5();
  void Teach_6();
  void Teach_7();
  void Teach_8();
  void Teach_9();
  void Teach_10();
  // The first steps on later maps (no flags).
  void OnlyTakeCoin();
  void OnlyUnlockMachine1();
  void OnlyUnlockDesk1();
  // One-off hints.
  void OnlyUndateFarm1();
  void OnlyUnlockDesk3();
  void OnlyUnlockMachine2();
  void ThrowGoods();
  void UnlockWorker();
  void UnlockWaiter();
  void UpgradePlayer();

  // What runs now, for the dump: a step ("Teach_5") or hint name, or null.
  const char* running() const { return running_; }

  void Awake() override;
  void Update() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  using Slot = GameSet::Action GameSet::*;
  using Step = void (TeachManager::*)();
  // Arms `slot` with `fn` on this tutorial (nothing once it is gone).
  void Arm(Slot slot, Step fn);
  static void Clear(Slot slot);
  // Target, tip term (none for null) and what runs, for one guidance. The
  // target is where the avatar stands to do what the tip says (what the
  // autoplay bot walks to): a station's label anchor or marker gives way to
  // the trigger volume above it.
  void Guide(const char* name, pm::Node* target, const char* term);
  static pm::Node* Spot(pm::Node* target);
  // The starting coin pile lying at the map's anchor (the anchor once it is gone).
  static pm::Node* StartingPile(Map& m);
  // A machine's input and output volumes (its trays when it has none).
  static pm::Node* MachineIn(Machine* m);
  static pm::Node* MachineOut(Machine* m);
  void ShowTerm(const char* term);
  static Map* CurrentMap();
  static void MarkersDown(Map& map);
  // Sets step `number`'s flag and saves.
  static void Finish(int number);
  // The short chain after a map's start (first of coin pile, machine, desk
  // still to do); false when all three are done.
  bool FirstStepsChain();
  void RunCheckOnFirstMap();

  // Completions, one per slot a step arms.
  void Done_1();
  void Done_2();
  void Done_3();
  void Done_4();
  void Done_5();
  void Done_6a();
  void Done_6b();
  void Done_7();
  void Done_8a();
  void Done_8b();
  void Done_9();
  void Done_9b();
  void Done_Desk13();
  void Done_10();
  void Done_OnlyTakeCoin();
  void Done_OnlyUnlockMachine1();
  void Done_OnlyUnlockDesk1();
  void Done_UpFarm();
  void Done_UnlockDesk3();
  void Done_UnlockMachine2();
  void Done_UnlockWorker();
  void Done_UnlockWaiter();
  void Done_UpgradePlayer();
  void Done_TakeFreeCoin();
  void EndHint();

  // The chicken chain of the second map.
  void StartChickenChain();
  void Chicken_TookOrange();
  void Chicken_FedOrange();
  void Chicken_Ate();
  void Chicken_PointAtReady();
  void Chicken_Took();
  void Chicken_Cooked();
  // The chain's stations, or false when the map lacks them.
  bool ChickenStations(FarmForChicken*& pen) const;

  const char* running_ = nullptr;
  bool chickenWaiting_ = false;  // the chain waits for a ready chicken to point at
  bool padsBack_ = false;        // the second map's pads were shown once its second machine opened
};
