#pragma once
#include <cstdint>
#include <functional>

#include "floor/DeskSitEatPos.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Tween.h"

namespace pm {
class Animator;
class NavAgent;
class Node;
class ParticleSystem;
}  // namespace pm
class aniState;
class Goods;

// A customer. It has no will of its own: the desk that made it walks it to its
// seat, hands it dishes and sends it away. It supplies the walking agent, the
// seat, the eating step (ended by the eating clip's event) and the faster
// animation under the eat-speed boost.
class NPC : public pm::Component {
 public:
  // The model's animator "state": 0 seated, 1 walking, 2 eating; a guest
  // waiting to be called stands (-1), so each of the three is a change.
  static constexpr int kWaiting = -1;
  static constexpr int kSeated = 0;
  static constexpr int kWalking = 1;
  static constexpr int kEating = 2;
  static constexpr float kEatDelay = 0.2f;
  static constexpr float kTurnFactor = 0.2f;
  static constexpr float kSeatTime = 0.2f;
  static constexpr float kBoostSpeed = 2.0f;

  pm::Handle<::aniState> aniState;  // the model's event relay; its anitor is the model's animator
  pm::Handle<pm::NavAgent> nav;
  pm::Handle<Goods> eatting;  // the dish being eaten; null while free
  DeskSitEatPos posData;
  pm::Handle<pm::Node> powerEff;
  pm::Handle<pm::ParticleSystem> eatEff;

  // Starts eating `target`: the eating pose comes 0.2 s later and lasts until
  // the eating clip raises its event; then `call` runs and the customer is
  // free again. The customer counts as busy from this call on.
  void GiveGoods(Goods* target, std::function<void()> call);
  // Turns a fifth of the way towards the seat's facing (every step while eating).
  void SetTrueRotation();
  // Turns a fifth of the way towards `point` on the floor. Only the picture
  // shows where a customer looks (walking does not go by facing, nothing
  // below it but models and effects): where nothing is drawn it stays.
  void TurnTowards(const pm::Vector3& point);
  void SetState(const DeskSitEatPos& target) { posData = target; }

  // Walks towards `destination` (the agent on, the walking pose).
  void WalkTo(const pm::Vector3& destination);
  // At the seat: the agent off, the seated pose, and a short move onto the
  // seat's position and facing unless it is there or on its way.
  void TakeSeat();
  // Distance to `point` on the floor plane (agents walk at floor height).
  float FlatDistanceTo(const pm::Vector3& point) const;
  bool IsEating() const { return static_cast<bool>(eatting); }
  // The model's animator (the relay's); null without one.
  pm::Animator* anitor() const;

  void Awake() override;
  void FixedUpdate() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  void SetPose(int state);
  void EndEating(const std::function<void()>& call);
  pm::Tween seatMove_, seatTurn_;
  // The last turn towards the seat left the rotation as it was, at these
  // transform versions of the customer and the seat.
  bool turnSettled_ = false;
  uint32_t settledVersion_ = 0, settledSeatVersion_ = 0;
};
