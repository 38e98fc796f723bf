/*
 * Moves goods between a character's carry stack and the station it stands at, and lets the avatar
 * pay at pads. Entering a volume sets its clock to 0 and handles farm pickup, the seller and the
 * wheel; each step inside goes through DealColliderStay, which runs ExchangeTick when that
 * volume's clock is up and then PayTick. Items join the stack through TakeIn or PickUp and leave
 * through TakeOutLowest, ServeDesk or ThrowTop. An item's index sets its height, so SetAllGoodPos
 * has to follow a removal to close the gap.
 */
#include "floor/People.h"

#include <memory>

#include "core/AudioManager.h"
#include "core/GameManagerHooks.h"
#include "core/Goods.h"
#include "farms/FarmForCow.h"
#include "farms/FarmItem.h"
#include "floor/Desk.h"
#include "floor/GiveCoin.h"
#include "floor/LuckRotate.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "floor/NoADSeller.h"
#include "floor/Truck.h"
#include "floor/Unlock.h"
#include "floor/Waiter.h"
#include "floor/Worker.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/physics/Collider.h"
#include "publisher/PXNSDKManager.h"

namespace {

// Serves both as the pause between exchange ticks and as the flight time of an item, so a taken
// item lands about when the next tick is due.
float TakeTime() {
  GameSet* g = GameSet::Existing();
  return g && g->matter ? g->matter->takeTime : 0.15f;
}

int VolumeIndex(const pm::Collider& volume) {
  int i = 0;
  return TriggerZones::Index(*volume.node(), i) ? i : -2;
}

}  // namespace

Map* People::CurrentMap() {
  GameManagerHooks* door = GameManagerHooks::Current();
  return door ? door->nowMap.get() : nullptr;
}

void People::Deserialize(pm::PrefabReader& r) {
  r.Ref("ani", ani);
  r.NodeRef("takingGoodsNode", takingGoodsNode);
}

void People::Feedback(SoundRef Matter::*sound, GameSet::Action GameSet::*slot) const {
  // Staff run the same exchange code, so the avatar check sits here and not at each call. The
  // haptic tick comes with a sound; a call with a slot alone gives none.
  if (!IsAvatar()) return;
  GameSet& g = GameSet::Instance();
  if (sound) {
    AudioManager::Play(sound);
    g.Shake(AllShake::lit);
  }
  if (slot && g.*slot) (g.*slot)();
}

pm::Animator* People::SendAnimator() {
  Ani_taked = takingGoods.empty() ? 0.0f : 1.0f;
  pm::Animator* a = ani.get();
  if (a) {
    a->SetFloat("speed", Ani_speed);
    a->SetFloat("taked", Ani_taked);
  }
  return a;
}

// ---------------------------------------------------------------- stack

int People::Carried(AllGoodsKind kind) const {
  // A handle whose item is gone is skipped here but still takes a slot in takingGoods, so HasRoom
  // counts it.
  int n = 0;
  for (const auto& g : takingGoods)
    if (g && g->kind == kind) ++n;
  return n;
}

void People::ForEachCarried(pm::FunctionRef<void(AllGoodsKind)> visit) const {
  for (const auto& g : takingGoods)
    if (const Goods* item = g.get()) visit(item->kind);
}

void People::SetAllGoodPos() {
  for (size_t i = 0; i < takingGoods.size(); ++i)
    if (Goods* g = takingGoods[i].get()) {
      g->node()->SetLocalPosition({0, kItemSpacing * static_cast<float>(i), 0});
      g->node()->SetLocalRotation(pm::Quat::Identity());
    }
}

void People::RemoveAt(size_t i) { takingGoods.erase(takingGoods.begin() + static_cast<std::ptrdiff_t>(i)); }

void People::TakeIn(Goods* item) {
  pm::Node* anchor = takingGoodsNode.get();
  if (!anchor) return;
  pm::Node* n = item->node();
  n->SetParent(anchor, true);
  // Computed before the push, so the size is the new item's own index: with three items carried it
  // heads for 2.1.
  pm::Vector3 target(0, kItemSpacing * static_cast<float>(takingGoods.size()), 0);
  float t = TakeTime();
  pm::DOLocalRotate(n, pm::Vector3(0.0f), t);
  takingGoods.push_back(pm::Handle<Goods>::From(item));
  // The stack may have changed during the flight, while the target stayed fixed. If an item below
  // has left, the one aimed at 2.1 now belongs at 1.4, and laying out the stack again puts it
  // there.
  pm::DOLocalMove(n, target, t).OnComplete([me = pm::Handle<People>::From(this)] {
    if (People* p = me.get()) p->SetAllGoodPos();
  });
}

// Returns the item already off the stack but does not lay out the rest; callers hand the item on,
// then call SetAllGoodPos.
Goods* People::TakeOutLowest(AllGoodsKind kind) {
  // The lowest of the kind is the one taken first.
  for (size_t i = 0; i < takingGoods.size(); ++i)
    if (Goods* g = takingGoods[i].get(); g && g->kind == kind) {
      RemoveAt(i);
      return g;
    }
  return nullptr;
}

// ---------------------------------------------------------------- exchange

float& People::ClockOf(const pm::Collider& volume) {
  // The reference points into clocks_ and can go stale when a clock is added or erased, so callers
  // must not keep it.
  for (ExchangeClock& c : clocks_)
    if (c.volume == volume.serial()) return c.timer;
  clocks_.push_back({volume.serial(), 0.0f});
  return clocks_.back().timer;
}

float People::TakeTimer(const pm::Collider& volume) const {
  for (const ExchangeClock& c : clocks_)
    if (c.volume == volume.serial()) return c.timer;
  return 0;
}

void People::SetTakeTimer(const pm::Collider& volume, float seconds) { ClockOf(volume) = seconds; }

void People::OnTriggerExit(pm::Collider* other) {
  if (!other) return;
  std::erase_if(clocks_, [serial = other->serial()](const ExchangeClock& c) { return c.volume == serial; });
}

// A character switched off hears no exits: every volume is entered afresh.
void People::OnDisable() { clocks_.clear(); }

void People::DealColliderStay(pm::Collider* other) {
  Map* map = CurrentMap();
  if (!other || !map) return;
  TriggerZone zone = TriggerZones::Of(other->node()->tag);
  float dt = pm::Time::fixedDeltaTime();
  float& timer = ClockOf(*other);
  // A clock of 0 makes the first step in a volume tick at once. After that the overshoot is
  // dropped: with a takeTime of 0.15 and steps of 0.02 a tick comes every 8th step, 0.16 s apart.
  timer -= dt;
  if (timer <= 0) {
    timer = TakeTime();
    if (canDealGood) ExchangeTick(zone, *other, *map);
  }
  PayTick(zone, *other, *map, dt);
}

void People::ExchangeTick(TriggerZone zone, pm::Collider& volume, Map& map) {
  int index = VolumeIndex(volume);
  switch (zone) {
    case TriggerZone::MachineOut:
      // Room is tested before TakeOne, since an item taken from the station without a free slot
      // would have nowhere to go.
      if (Machine* m = map.MachineAt(index); m && HasRoom())
        if (Goods* item = m->TakeOne()) {
          TakeIn(item);
          Feedback(&Matter::takeGoodAudio, &GameSet::Teach_7_Call);
        }
      break;
    case TriggerZone::FarmOut_Cow:
      if (auto* cow = dynamic_cast<FarmForCow*>(map.FarmAt(index)); cow && HasRoom())
        if (Goods* item = cow->TakeOne()) {
          // Ends any tween still running on the item, which would otherwise pull against the ones
          // TakeIn starts.
          pm::DOTween::Kill(item->node());
          TakeIn(item);
          Feedback(&Matter::takeGoodAudio, &GameSet::Teach_7_Call);
        }
      break;
    case TriggerZone::Truck:
      if (Truck* t = map.truck.get(); t && HasRoom())
        if (Goods* item = t->TakeOne()) {
          TakeIn(item);
          Feedback(&Matter::takeGoodAudio);
        }
      break;
    case TriggerZone::Machine:
      // canGiveGood has to be asked first, because TakeOutLowest has already removed the item when
      // it returns.
      if (Machine* m = map.MachineAt(index); m && m->canGiveGood() && !takingGoods.empty())
        if (Goods* item = TakeOutLowest(m->rawKind)) {
          m->GiveGoods(item);
          SetAllGoodPos();
          Feedback(&Matter::putGoodAudio, &GameSet::Teach_6_Call);
          if (m->rawKind == AllGoodsKind::chicken) Feedback(nullptr, &GameSet::Teach_PutOnChicken);
        }
      break;
    case TriggerZone::FarmRaw_Chicken:
    case TriggerZone::FarmRaw_Fish:
    case TriggerZone::FarmRaw_Cow:
      if (auto* f = dynamic_cast<FedFarm*>(map.FarmAt(index)); f && f->canGiveGood() && !takingGoods.empty())
        if (Goods* item = TakeOutLowest(f->RawKind)) {
          f->GiveGoods(item);
          SetAllGoodPos();
          Feedback(&Matter::putGoodAudio, zone == TriggerZone::FarmRaw_Chicken ? &GameSet::Teach_PutOnOrange : nullptr);
        }
      break;
    case TriggerZone::Desk:
      if (Desk* d = map.DeskAt(index)) ServeDesk(*d);
      break;
    case TriggerZone::Throw:
      if (!takingGoods.empty()) ThrowTop(map);
      break;
    case TriggerZone::GiveCoin:
      if (!IsAvatar()) break;
      if (auto* pile = volume.node()->GetComponent<GiveCoin>()) {
        pile->TakeMoney();
        Feedback(nullptr, &GameSet::Teach_1_Call);
        if (GameSet::Instance().userData.NowLevel == 0)
          PXNSDKManager::Instance().LogEvent("teach", "event", "take_coins");
      }
      break;
    default: break;
  }
}

void People::ServeDesk(Desk& desk) {
  if (desk.state == DeskState::takeMoney) {
    if (IsAvatar()) desk.TakeMoney();
    return;
  }
  // Held while serving: a hand-over may end the party.
  std::shared_ptr<PartNPCData> deal = desk.nowDeal;
  if (desk.state != DeskState::eatting || !deal) return;
  // One dish per order line; a line that is served in full goes, and the
  // next one moves into its place for the next tick.
  for (size_t i = 0; i < deal->allOrder.size(); ++i) {
    // Copied, because GiveGoods may remove the order line. With lines A and B, serving A in full
    // moves B to index 0 while i goes on to 1, so B waits for the next tick.
    AllGoodsKind want = deal->allOrder[i].kind;
    for (size_t k = 0; k < takingGoods.size(); ++k)
      if (Goods* g = takingGoods[k].get(); g && g->kind == want) {
        desk.GiveGoods(g);
        RemoveAt(k);
        SetAllGoodPos();
        Feedback(&Matter::putGoodAudio);
        break;
      }
  }
}

void People::ThrowTop(Map& map) {
  // The stack must not be empty here; ExchangeTick checks that. An empty handle on top is dropped
  // without a flight.
  Goods* top = takingGoods.back().get();
  takingGoods.pop_back();
  if (top) {
    pm::Node* target = map.ThrowTipsNode.get();
    // Without a throw node the item stays where it is and is still destroyed after TakeTime.
    pm::Vector3 to = target ? target->position() : top->node()->position();
    pm::DOMove(top->node(), to, TakeTime()).OnComplete([h = top->node()->handle()] {
      if (pm::Node* n = h.get()) pm::Destroy(n);
    });
  }
  SetAllGoodPos();
  Feedback(&Matter::throwGoodAudio);
}

// ---------------------------------------------------------------- pay

PayPad* People::PadOf(TriggerZone zone, pm::Collider& volume, Map& map) {
  int index = VolumeIndex(volume);
  switch (zone) {
    case TriggerZone::PlayerUp: return &map.playerUpPad;
    case TriggerZone::NextLevel: return &map.nextLevelPad;
    case TriggerZone::MachineUp: return map.MachineAt(index);
    case TriggerZone::TruckUp: return map.truck.get();
    case TriggerZone::Unlock: return volume.node()->GetComponent<Unlock>();
    case TriggerZone::WorkerUp: return map.WorkerAt(index);
    case TriggerZone::WaiterUp: return map.WaiterAt(index);
    case TriggerZone::FarmUp: return map.FarmAt(index);
    default: return nullptr;
  }
}

void People::PayTick(TriggerZone zone, pm::Collider& volume, Map& map, float dt) {
  // Counted once per volume the character stands in.
  if (payNeedTime >= kPayIntervalFloor) payNeedTime -= kPayIntervalShrink * dt;
  if (!TriggerZones::IsPayPad(zone) || !IsAvatar() || !PaysNow()) return;
  // One timer is shared by the pads, and it stands still while PaysNow is false.
  payTimer -= dt;
  if (payTimer > 0) return;
  payTimer = payNeedTime;
  if (PayPad* pad = PadOf(zone, volume, map)) pad->Pay1();
  if (zone == TriggerZone::PlayerUp) Feedback(nullptr, &GameSet::Teach_UpgradePlayer);
  if (zone == TriggerZone::FarmUp) Feedback(nullptr, &GameSet::Teach_UpFarm);
}

// ---------------------------------------------------------------- entry

void People::OnTriggerEnter(pm::Collider* other) {
  if (!other) return;
  SetTakeTimer(*other, 0);
  switch (TriggerZones::Of(other->node()->tag)) {
    case TriggerZone::Farm:
      if (auto* item = other->node()->GetComponent<FarmItem>()) PickUp(*item);
      break;
    case TriggerZone::Seller:
      if (Map* map = CurrentMap(); map && IsAvatar())
        if (NoADSeller* s = map->noADSeller.get()) s->OpenTalkUI();
      break;
    case TriggerZone::Luck:
      if (Map* map = CurrentMap(); map && IsAvatar())
        if (LuckRotate* w = map->luckRotate.get()) w->ShowUI();
      break;
    default: break;
  }
}

void People::PickUp(FarmItem& source) {
  if (!HasRoom() || !source.isReady) return;
  Goods* item = source.TakeOne();
  pm::Node* anchor = takingGoodsNode.get();
  if (!item || !anchor) return;
  pm::Node* n = item->node();
  n->SetParent(anchor, true);
  // The jump aims with the tighter 0.5 spacing, while the layout at its end uses 0.7: a third item
  // lands at 1.0 and is then set to 1.4.
  pm::Vector3 target(0, kPickupSpacing * static_cast<float>(takingGoods.size()), 0);
  pm::DOLocalRotate(n, pm::Vector3(0.0f), kPickupTime);
  takingGoods.push_back(pm::Handle<Goods>::From(item));
  pm::DOLocalJump(n, target, 3, 1, kPickupTime).OnComplete([me = pm::Handle<People>::From(this)] {
    if (People* p = me.get()) p->SetAllGoodPos();
  });
  if (!IsAvatar()) return;
  Feedback(&Matter::takeGoodAudio, &GameSet::Teach_5_Call);
  UserData& u = GameSet::Instance().userData;
  switch (item->kind) {
    case AllGoodsKind::Fish:
      // u refers to the GameSet's own data, so clearing the flag before SaveUserData lets the
      // event be logged once and not again on later pickups.
      if (u.CanCheckPoint_takeFish) {
        u.CanCheckPoint_takeFish = false;
        GameSet::Instance().SaveUserData();
        PXNSDKManager::Instance().LogEvent("TakeFish");
      }
      break;
    case AllGoodsKind::Orange: Feedback(nullptr, &GameSet::Teach_TakeOrange); break;
    case AllGoodsKind::chicken:
      Feedback(nullptr, &GameSet::Teach_TakeChicken);
      if (u.CanCheckPoint_takeChicken) {
        u.CanCheckPoint_takeChicken = false;
        GameSet::Instance().SaveUserData();
        PXNSDKManager::Instance().LogEvent("TakeChicken");
      }
      break;
    default: break;
  }
}
