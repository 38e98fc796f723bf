#pragma once
#include <cstdint>
#include <vector>

#include "core/GameEnums.h"
#include "core/GameSet.h"
#include "core/PeopleConfig.h"
#include "floor/TriggerZone.h"
#include "platform/engine/Component.h"
#include "platform/engine/FunctionRef.h"
#include "platform/engine/Handle.h"

namespace pm {
class Animator;
class Collider;
class Node;
}  // namespace pm
class Desk;
class FarmItem;
class Goods;
class Map;
class Matter;
class PayPad;
class SoundRef;

// A character that carries goods: the avatar, waiters and workers. It owns
// the carry stack and the rules by which goods move one at a time between
// it and the station whose trigger volume it stands in; only the avatar
// pays coins and gets sound, haptic and tutorial feedback.
class People : public pm::Component {
 public:
  static constexpr float kItemSpacing = 0.7f;
  static constexpr float kPickupSpacing = 0.5f;
  static constexpr float kPickupTime = 0.19f;
  static constexpr float kPayIntervalFloor = 0.08f;
  static constexpr float kPayIntervalShrink = 0.3f;  // seconds per second inside a volume

  pm::Handle<pm::Animator> ani;
  pm::Handle<pm::Node> takingGoodsNode;
  std::vector<pm::Handle<Goods>> takingGoods;  // bottom item first
  PeopleConfig config;
  float Ani_speed = 0;
  float Ani_taked = 0;
  bool canDealGood = true;
  bool moreTake = false;  // no upper bound on the stack
  float payNeedTime = 0.2f;
  float payTimer = 0.2f;

  // (Re)loads `config` from the character's level record.
  virtual void SetState() {}
  // One exchange tick and one pay tick for a volume the character is inside
  // (every fixed step, once per volume).
  virtual void DealColliderStay(pm::Collider* other);
  // Entry handler: farm pickup for every carrier; the seller and the wheel
  // for the avatar. The volume's exchange clock starts at 0.
  void OnTriggerEnter(pm::Collider* other) override;
  void OnTriggerStay(pm::Collider* other) final { DealColliderStay(other); }
  // The volume's exchange clock goes with it.
  void OnTriggerExit(pm::Collider* other) override;
  void OnDisable() override;

  // Seconds until the next exchange tick in `volume`. Every volume the
  // character stands in keeps its own clock (0 on entering), so a volume
  // where nothing is handed over cannot take the ticks of another.
  float TakeTimer(const pm::Collider& volume) const;
  void SetTakeTimer(const pm::Collider& volume, float seconds);
  // Lays the stack out: item i at local (0, 0.7 i, 0), upright.
  void SetAllGoodPos();

  bool HasRoom() const { return moreTake || static_cast<int>(takingGoods.size()) < config.takeMax; }
  // Items of `kind` on the stack.
  int Carried(AllGoodsKind kind) const;
  // The kind of every item on the stack, bottom first.
  void ForEachCarried(pm::FunctionRef<void(AllGoodsKind)> visit) const;
  // The avatar (which pays and gets feedback) or staff.
  virtual bool IsAvatar() const { return false; }

  void Deserialize(pm::PrefabReader& r) override;

 protected:
  // Whether the avatar's pay cadence runs now (the avatar: not steered).
  virtual bool PaysNow() const { return false; }
  // Feedback on an avatar action: a sound of the asset, a haptic tick and
  // a tutorial slot (each when given and armed).
  void Feedback(SoundRef Matter::*sound, GameSet::Action GameSet::*slot = nullptr) const;
  // The current scene's map; null while there is none.
  static Map* CurrentMap();
  // Ani_taked from the stack, then "speed" and "taked" to the animator;
  // returns the animator (null without one).
  pm::Animator* SendAnimator();
  // The map's pad for a pay zone; null when the volume names none.
  static PayPad* PadOf(TriggerZone zone, pm::Collider& volume, Map& map);

 private:
  void ExchangeTick(TriggerZone zone, pm::Collider& volume, Map& map);
  void PayTick(TriggerZone zone, pm::Collider& volume, Map& map, float dt);
  void TakeIn(Goods* item);
  // Removes the lowest item of `kind` from the stack; null when none.
  Goods* TakeOutLowest(AllGoodsKind kind);
  void ServeDesk(Desk& desk);
  void ThrowTop(Map& map);
  void PickUp(FarmItem& item);
  void RemoveAt(size_t i);
  float& ClockOf(const pm::Collider& volume);

  struct ExchangeClock {
    uint64_t volume;  // the volume's collider serial
    float timer;
  };
  std::vector<ExchangeClock> clocks_;  // one per volume stood in
};
