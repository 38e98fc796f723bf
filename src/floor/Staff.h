#pragma once
// Staff: what workers and waiters share. Hired staff choose a target while
// idle, walk to it with a navigation agent, stand there for takeMax x 0.2 s
// with the carrier exchange switched on (canDealGood), then choose again;
// goods nobody takes are thrown away at the map's throwAIPos after 5 s idle.
// Each has an upgrade pad the avatar pays into (the shared PayStep), a
// floating label and a pad display. Staff never pay and get no feedback.
// Needs: GameSet (record, asset), the scene controller's door (avatar, map), NavAgent.
#include <algorithm>
#include <vector>

#include "core/PayPad.h"
#include "core/PayStep.h"
#include "floor/People.h"
#include "platform/engine/Handle.h"

namespace pm {
class Collider;
class NavAgent;
class Node;
class TextMesh;
}  // namespace pm
class MapData;
class MapLevelData;
class TipsUI;

class Staff : public People, public PayPad {
 public:
  static constexpr float kWaitPerItem = 0.2f;  // seconds at a target per item it can carry
  static constexpr float kThrowAfter = 5.0f;   // seconds idle with goods before throwing them away
  static constexpr float kHiddenPadHeight = -10.0f;

  // What a member of staff is doing, for the dump.
  enum class Activity { off, idle, walking, standing };

  // --- scene data
  pm::Handle<pm::NavAgent> nav;  // enabled only while walking
  pm::Handle<pm::Node> TipNode;  // anchor of the upgrade label, target of paid coins
  pm::Handle<pm::Node> allUI;    // the upgrade pad's marker
  pm::Handle<pm::Node> canUpNode, maxNode;
  pm::Handle<pm::TextMesh> payNumLab, levelNumLab;
  pm::Handle<pm::Node> canUpAni;         // shown while an upgrade is possible
  pm::Handle<pm::Collider> payCollider;  // the pad's trigger

  // --- run time
  pm::Handle<pm::Node> targetPos;  // where it is going or standing
  pm::Handle<TipsUI> tipsUINode;
  bool canShowTipsUI = true;
  bool isMax = false;
  PayStep pay;  // payNum, everyPay
  float waitTimer = 0;
  float throwTimer = 0;
  int MachineIndex = 0;  // rotating counter over delivery (worker) or source (waiter) candidates

  // config = the level record of the staff's state.
  void SetState() override;
  // Raises or lowers the upgrade pad (camera moves, tutorial).
  virtual void SetUpUIState(bool isShow);
  // Per fixed step: the pad's contents and isMax.
  void SetUIState();
  // Per frame: the label (hidden while not hired) and the upgrade marker.
  void SetTipState();
  void PayStart() override;
  void PayEnd() override;
  // One ramped pay step into the next level (refused at the top level and
  // while the avatar may not pay).
  void Pay1() override;

  // The level state: the map's saved one for slot 0, otherwise the staff's
  // own, at level 0 and never saved.
  MapData& State();
  const MapData& State() const { return const_cast<Staff*>(this)->State(); }
  // Hired: the map's shared flag for this kind of staff.
  bool IsHired() const;
  int Left() const override;
  // The upgrade pad is shown (hired) and below its top level.
  bool TakesCoins() const override;
  Activity activity() const { return activity_; }

  void Start() override;
  void FixedUpdate() override;
  void Update() override { SetTipState(); }
  void Deserialize(pm::PrefabReader& r) override;

 protected:
  // The saved slot of this kind of staff ("worker" or "waiter").
  virtual MapData& SavedState(MapLevelData& level) const = 0;
  // This kind's level records: count and entry (clamped).
  virtual int LevelCount() const = 0;
  virtual const PeopleConfig* LevelConfig(int level) const = 0;
  // WorkerIndex / WaiterIndex.
  virtual int SlotIndex() const = 0;
  virtual const char* LabelTerm() const = 0;
  // The analytics event of a level-up.
  virtual const char* LevelEvent() const = 0;
  // The target of an idle step; null for none.
  virtual pm::Node* DealTargetPos() = 0;
  // Whether the staff counts as standing at `target`.
  virtual bool Arrived(const pm::Node& target) const = 0;
  // Before walking or standing: a kind's own reasons to give up its target.
  virtual void CheckTarget() {}
  // Where the agent is sent for `target`.
  virtual pm::Vector3 WalkPoint(const pm::Node& target) const;

  // Entry `level` of a kind's level list, clamped into it; null for an empty list.
  template <class C>
  static const PeopleConfig* Entry(const std::vector<C>& list, int level) {
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(list.size()) - 1))];
  }
  // Takes candidate[counter mod count] and advances the counter; null for
  // no candidates.
  static pm::Node* Rotate(const std::vector<pm::Node*>& candidates, int& counter);
  // Whether the carry stack holds an item of `kind`.
  bool Holds(AllGoodsKind kind) const;
  // The current scene's map; null while there is none.
  static Map* MapNow() { return CurrentMap(); }

 private:
  void Walk(const pm::Node& target);
  void Stand(float dt);
  void Idle(float dt);
  void SetNav(bool on);
  void Animate();
  MapData fresh_;  // the state of a slot other than 0
  Activity activity_ = Activity::off;
  struct Shown {
    int level = -1, left = -1;
    bool max = false;
  } shown_;
};
