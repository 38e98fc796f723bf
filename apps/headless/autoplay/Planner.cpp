#include "headless/autoplay/Planner.h"

#include <limits>

#include "characters/Player.h"
#include "characters/Waiter.h"
#include "characters/Worker.h"
#include "core/GameManager.h"
#include "core/GameSet.h"
#include "core/Goods.h"
#include "farms/FarmForCow.h"
#include "farms/FarmItem.h"
#include "farms/FedFarm.h"
#include "floor/CoinPiles.h"
#include "floor/Desk.h"
#include "floor/GiveCoin.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "floor/Truck.h"
#include "floor/Unlock.h"
#include "meta/TeachManager.h"
#include "platform/engine/Node.h"
#include "platform/physics/Collider.h"

namespace panmire {

const char* BotJobName(BotJob job) {
  switch (job) {
    case BotJob::Guide: return "guide";
    case BotJob::Pay: return "pay";
    case BotJob::CollectBill: return "bill";
    case BotJob::CollectPile: return "pile";
    case BotJob::Serve: return "serve";
    case BotJob::Feed: return "feed";
    case BotJob::TakeDishes: return "dishes";
    case BotJob::Harvest: return "harvest";
    case BotJob::TakeFromTruck: return "truck";
    case BotJob::TakeMilk: return "milk";
    case BotJob::Throw: return "throw";
    case BotJob::Wait: return "wait";
  }
  return "?";
}

namespace {

bool Shown(const pm::Component* c) { return c && c->isActiveAndEnabled(); }
bool Shown(const pm::Node* n) { return n && n->activeInHierarchy(); }

// Where to stand to be inside a volume: its centre.
pm::Vector3 VolumePoint(pm::Collider* volume, const pm::Node* fallback) {
  if (volume) {
    const pm::Aabb& box = volume->bounds();
    return (box.min + box.max) * 0.5f;
  }
  return fallback ? fallback->position() : pm::Vector3(0.0f);
}

pm::Vector3 PointOf(const pm::Handle<pm::Node>& spot, const pm::Component& station) {
  return spot ? spot->position() : station.node()->position();
}

float Distance2(const Player& p, const pm::Vector3& at) {
  pm::Vector3 d = at - p.node()->position();
  return d.x * d.x + d.z * d.z;
}

int Carried(const Player& p, AllGoodsKind kind) {
  int n = 0;
  for (const auto& g : p.takingGoods)
    if (g && g->kind == kind) ++n;
  return n;
}

int Wants(const Desk& d, AllGoodsKind kind) {
  if (d.state != DeskState::eatting || !d.nowDeal) return 0;
  int n = 0;
  for (const OrderData& line : d.nowDeal->allOrder)
    if (line.kind == kind) n += line.num;
  return n;
}

// Every desk of the map, the VIP desk last.
template <class F>
void ForEachDesk(const Map& map, F&& f) {
  for (size_t i = 0; i < map.desks.size(); ++i)
    if (Desk* d = map.desks[i].get(); Shown(d)) f(*d, static_cast<int>(i));
  if (Desk* vip = map.VIPDesk.get(); Shown(vip)) f(*vip, -1);
}

// Every station that takes raw goods: its raw kind, whether it has room and where a carrier stands.
template <class F>
void ForEachConsumer(const Map& map, F&& f) {
  for (const auto& h : map.machines)
    if (Machine* m = h.get(); Shown(m))
      f(m->rawKind, m->canGiveGood(), static_cast<int>(m->rawGoods.size()) + m->dealing,
        static_cast<int>(m->config.goodsMax), PointOf(m->AIGoodPos, *m), *m->node());
  for (const auto& h : map.farms)
    if (auto* f2 = dynamic_cast<FedFarm*>(h.get()); f2 && Shown(f2))
      f(f2->RawKind, f2->canGiveGood(), static_cast<int>(f2->rawGoods.size()), f2->rawGoodNum,
        PointOf(f2->AIGoodPos, *f2), *f2->node());
}

// Whether a station with room is short of raw goods of `kind`, counting what the avatar carries.
bool Needed(const Map& map, const Player& p, AllGoodsKind kind) {
  bool needed = false;
  ForEachConsumer(map, [&](AllGoodsKind k, bool, int held, int capacity, const pm::Vector3&, pm::Node&) {
    if (k == kind && held + Carried(p, k) < capacity) needed = true;
  });
  return needed;
}

int Count(const std::vector<pm::Handle<Goods>>& goods) { return static_cast<int>(goods.size()); }

int ReadyItems(const Farm& farm) {
  int n = 0;
  for (const auto& h : farm.allGoods)
    if (FarmItem* item = h.get(); Shown(item) && item->isReady) ++n;
  return n;
}

// How many more of `kind` the stations with room would turn into dishes a
// desk waits for, beyond what is already on its way there: cooked, cooking,
// stacked at the machine, carried, or for a farm's feed, what the farm holds
// and has ready. A farm's feed is wanted for what its own output is wanted
// for (wheat for a pasture while a milk-tea order waits).
int Demand(const Map& map, const Player& p, AllGoodsKind kind, int depth = 0) {
  int n = 0;
  for (const auto& h : map.machines)
    if (Machine* m = h.get(); Shown(m) && m->rawKind == kind) {
      int onTheWay = Carried(p, m->outKind) + Count(m->outGoods) + m->dealing + Count(m->rawGoods);
      int room = static_cast<int>(m->config.goodsMax) - Count(m->rawGoods) - m->dealing;
      n += std::clamp(Planner::Wanted(map, m->outKind) - onTheWay, 0, std::max(room, 0));
    }
  // Feed leads to dishes through one more station at most (wheat, fish, sushi).
  if (depth >= 2) return n;
  for (const auto& h : map.farms) {
    auto* farm = dynamic_cast<FedFarm*>(h.get());
    if (!farm || !Shown(farm) || farm->RawKind != kind) continue;
    int onTheWay = Carried(p, farm->OutKind) + Count(farm->rawGoods) + ReadyItems(*farm);
    if (auto* cows = dynamic_cast<FarmForCow*>(farm)) onTheWay += Count(cows->outGoods);
    int room = farm->rawGoodNum - Count(farm->rawGoods);
    n += std::clamp(Demand(map, p, farm->OutKind, depth + 1) - onTheWay, 0, std::max(room, 0));
  }
  return n;
}

// A desk waits for what more of `kind` would make, and the avatar does not carry enough.
bool Urgent(const Map& map, const Player& p, AllGoodsKind kind) { return Demand(map, p, kind) > Carried(p, kind); }

// Whether the avatar carries more dishes of a kind than the desks want.
bool CarriesUnwanted(const Map& map, const Player& p) {
  for (const auto& h : map.machines)
    if (const Machine* m = h.get(); m && Carried(p, m->outKind) > Planner::Wanted(map, m->outKind)) return true;
  return false;
}

// Whether a carried raw good has nowhere to go now: no station of its kind has room.
bool CarriesStuck(const Map& map, const Player& p) {
  for (const auto& g : p.takingGoods) {
    if (!g || Planner::Wanted(map, g->kind) > 0) continue;
    bool taker = false, room = false;
    ForEachConsumer(map, [&](AllGoodsKind k, bool hasRoom, int, int, const pm::Vector3&, pm::Node&) {
      if (k != g->kind) return;
      taker = true;
      room |= hasRoom;
    });
    if (taker && !room) return true;
  }
  return false;
}

// Something a full stack keeps the avatar from taking: dishes a desk waits
// for, or a raw good on a source (a ripe crop, the truck's stack, a
// pasture's milk) that would make more of them.
bool WorkWaiting(const Map& map, const Player& p) {
  for (const auto& h : map.machines)
    if (Machine* m = h.get(); Shown(m) && m->canTakeGood() && Planner::Wanted(map, m->outKind) > Carried(p, m->outKind))
      return true;
  for (const auto& h : map.farms) {
    Farm* farm = h.get();
    if (!Shown(farm) || !Urgent(map, p, farm->OutKind)) continue;
    if (auto* cows = dynamic_cast<FarmForCow*>(farm); cows && cows->canTakeGood()) return true;
    if (ReadyItems(*farm) > 0) return true;
  }
  Truck* truck = map.truck.get();
  return Shown(truck) && !truck->OutGoods.empty() && Urgent(map, p, truck->outKind);
}

// Desks whose seated party still waits for part of its order.
int WaitingDesks(const Map& map) {
  int n = 0;
  ForEachDesk(map, [&](const Desk& d, int) {
    n += d.state == DeskState::eatting && d.nowDeal && !d.nowDeal->allOrder.empty();
  });
  return n;
}

// A walk to the bin; false when the map has none.
bool ThrowAway(const Map& map, BotTask& t) {
  if (!map.throwAIPos) return false;
  t = BotTask{};
  t.job = BotJob::Throw;
  t.goal = map.throwAIPos->position();
  return true;
}

// A hired member of staff (its pad shows), or null.
template <class T>
T* Hired(const std::vector<pm::Handle<T>>& staff, int index) {
  T* s = index >= 0 && index < static_cast<int>(staff.size()) ? staff[static_cast<size_t>(index)].get() : nullptr;
  return s && s->IsHired() && Shown(s->allUI.get()) ? s : nullptr;
}

// The nearest of the candidates `f` offers (through `offer(point, node, index)`).
struct Nearest {
  explicit Nearest(const Player& p) : player(p) {}
  const Player& player;
  float best = std::numeric_limits<float>::max();
  bool found = false;
  BotTask task;
  void Offer(BotJob job, const pm::Vector3& at, pm::Node* target, int index = -1) {
    float d = Distance2(player, at);
    if (d >= best) return;
    best = d;
    found = true;
    task = BotTask{};
    task.job = job;
    task.goal = at;
    task.target = target ? target->handle() : pm::Handle<pm::Node>();
    task.index = index;
  }
};

BotTask PayTask(BotPad pad, const pm::Vector3& at, pm::Node* target, int index) {
  BotTask t;
  t.job = BotJob::Pay;
  t.pad = pad;
  t.goal = at;
  t.target = target ? target->handle() : pm::Handle<pm::Node>();
  t.index = index;
  return t;
}

Unlock* FindPad(const std::vector<pm::Handle<Unlock>>& pads, int index) {
  for (const auto& h : pads)
    if (Unlock* p = h.get(); p && p->index == index) return p;
  return nullptr;
}

const std::vector<pm::Handle<Unlock>>* PadsOf(const Map& map, UnlockKind kind) {
  switch (kind) {
    case UnlockKind::Machine: return &map.machinesUnlock;
    case UnlockKind::Desk: return &map.desksUnlock;
    case UnlockKind::Worker: return &map.workersUnlock;
    case UnlockKind::Waiter: return &map.waitersUnlock;
  }
  return nullptr;
}

}  // namespace

BotView BotView::Now() {
  BotView v;
  GameManager* gm = GameManager::Get();
  if (!gm) return v;
  v.map = gm->nowMap.get();
  v.player = gm->player.get();
  if (GameSet* g = GameSet::Existing()) v.coins = g->userData.Coin;
  return v;
}

Unlock* Planner::NextRevealPad(const Map& map) {
  GameSet& g = GameSet::Instance();
  if (!g.matter || map.mapIndex < 0 || map.mapIndex >= static_cast<int>(g.matter->allMap.size())) return nullptr;
  for (const UnlockOneByOne& e : g.matter->allMap[static_cast<size_t>(map.mapIndex)].unlockConfig.config) {
    const auto* pads = PadsOf(map, e.kind);
    // A pad the map does not lay out can never be paid: the sequence goes on without it.
    Unlock* pad =
        pads ? FindPad(*pads, e.kind == UnlockKind::Worker || e.kind == UnlockKind::Waiter ? 0 : e.index) : nullptr;
    if (pad && pad->Left() > 0) return pad;
  }
  return nullptr;
}

int Planner::Wanted(const Map& map, AllGoodsKind kind) {
  int n = 0;
  ForEachDesk(map, [&](const Desk& d, int) { n += Wants(d, kind); });
  return n;
}

int Planner::PadLeft(const BotTask& t, const BotView& v) {
  if (!v.map) return -1;
  const Map& map = *v.map;
  switch (t.pad) {
    case BotPad::Unlock: {
      Unlock* pad = t.target ? t.target->GetComponent<Unlock>() : nullptr;
      return Shown(pad) ? pad->Left() : -1;
    }
    case BotPad::MachineUp: {
      Machine* m = map.MachineAt(t.index);
      return Shown(m) ? m->UpLeft() : -1;
    }
    case BotPad::FarmUp: {
      Farm* f = map.FarmAt(t.index);
      return Shown(f) ? f->PayLeft() : -1;
    }
    case BotPad::PlayerUp: return map.PlayerUpLeft();
    case BotPad::NextLevel: return map.HasNextLevel() ? map.NextLevelLeft() : -1;
    case BotPad::TruckUp: {
      Truck* truck = map.truck.get();
      return Shown(truck) ? truck->UpLeft() : -1;
    }
    case BotPad::WorkerUp: {
      Worker* w = Hired(map.workers, t.index);
      return w ? w->UpLeft() : -1;
    }
    case BotPad::WaiterUp: {
      Waiter* w = Hired(map.waiters, t.index);
      return w ? w->UpLeft() : -1;
    }
  }
  return -1;
}

// ---------------------------------------------------------------- choosing

BotTask Planner::Next(const BotView& v) const {
  BotTask t;
  if (!v.ready()) return t;
  if (Guide(v, t) || Collect(v, t) || Purchase(v, t) || Carry(v, t) || Harvest(v, t) || Feed(v, t)) return t;
  Idle(v, t);
  return t;
}

namespace {

// The node the tutorial's arrow points at; null while it guides nothing.
pm::Node* GuideTarget() {
  TeachManager* teach = GameSet::Instance().teachManager.get();
  return teach ? teach->PlayerTargetPos.get() : nullptr;
}

}  // namespace

pm::Node* Planner::Guidance() const {
  pm::Node* target = GuideTarget();
  return target && target != passedGuide_.get() ? target : nullptr;
}

void Planner::PassGuide(const BotTask& t) {
  if (t.job == BotJob::Guide) passedGuide_ = t.target;
}

bool Planner::Guide(const BotView& v, BotTask& t) const {
  pm::Node* target = Guidance();
  if (!target) return false;
  t = BotTask{};
  t.job = BotJob::Guide;
  t.target = target->handle();
  GameManager* gm = GameManager::Get();
  if (target->GetComponent<FarmItem>()) {
    t.goal = target->position();
    t.walkInto = true;
  } else if (auto* volume = target->GetComponent<pm::Collider>()) {
    t.goal = VolumePoint(volume, target);
  } else if (gm && !gm->lookPlayer) {
    t.goal = v.player->node()->position();  // the camera tour: wait for it where the avatar stands
  } else {
    // Nothing to stand in (a tray, a pen with nothing ready): go and look, then carry on.
    t.goal = target->position();
    t.walkInto = true;
  }
  return true;
}

bool Planner::Collect(const BotView& v, BotTask& t) const {
  Nearest near{*v.player};
  ForEachDesk(*v.map, [&](Desk& d, int i) {
    if (d.state == DeskState::takeMoney) near.Offer(BotJob::CollectBill, PointOf(d.AIPos, d), d.node(), i);
  });
  for (GiveCoin* pile : CoinPiles::Of(*v.map->node()).piles())
    if (pile->canTake && Shown(pile))
      near.Offer(BotJob::CollectPile, VolumePoint(pile->colliderSelf.get(), pile->node()), pile->node());
  if (near.found) t = near.task;
  return near.found;
}

bool Planner::Purchase(const BotView& v, BotTask& t) const {
  const Map& map = *v.map;
  auto pay = [&t](Unlock& pad) {
    t = PayTask(BotPad::Unlock, VolumePoint(pad.node()->GetComponent<pm::Collider>(), pad.node()), pad.node(),
                pad.index);
    return true;
  };
  if (Unlock* next = NextRevealPad(map)) {
    // While desks already wait on their orders another desk only adds
    // waiting guests; a hand hired serves them: staff first, saved for.
    if (WaitingDesks(map) >= kHireWhenDesksWait)
      for (const auto* pads : {&map.workersUnlock, &map.waitersUnlock})
        for (const auto& h : *pads)
          if (Unlock* staff = h.get(); Shown(staff) && staff->Left() > 0)
            return v.coins >= staff->Left() && pay(*staff);
    if (!Shown(next) || v.coins < next->Left()) return false;
    return pay(*next);
  }
  int nextMap = map.HasNextLevel() ? map.NextLevelLeft() : 0;
  // The cheapest affordable upgrade (or staff pad) that pays back before the next map.
  int bestPrice = std::numeric_limits<int>::max();
  auto offer = [&](BotPad pad, int left, pm::Collider* volume, pm::Node* node, int index, float share = kUpgradeShare) {
    if (left <= 0 || left > v.coins || left >= bestPrice) return;
    if (nextMap > 0 && static_cast<float>(left) > share * static_cast<float>(nextMap)) return;
    bestPrice = left;
    t = PayTask(pad, VolumePoint(volume, node), node, index);
  };
  // A hand hired does the carrying or serving from then on: worth more than
  // any upgrade, and worth saving for rather than paying into the next map.
  bool savingToHire = false;
  for (const auto* pads : {&map.workersUnlock, &map.waitersUnlock})
    for (const auto& h : *pads)
      if (Unlock* p = h.get(); Shown(p)) {
        offer(BotPad::Unlock, p->Left(), p->node()->GetComponent<pm::Collider>(), p->node(), p->index, kHireShare);
        savingToHire |= p->Left() > v.coins && (nextMap <= 0 || p->Left() <= kHireShare * static_cast<float>(nextMap));
      }
  if (bestPrice != std::numeric_limits<int>::max()) return true;
  for (size_t i = 0; i < map.machines.size(); ++i)
    if (Machine* m = map.machines[i].get(); Shown(m))
      offer(BotPad::MachineUp, m->UpLeft(), m->payCollider.get(), m->node(), static_cast<int>(i));
  for (size_t i = 0; i < map.farms.size(); ++i)
    if (Farm* f = map.farms[i].get(); Shown(f))
      offer(BotPad::FarmUp, f->PayLeft(), f->payCollider.get(), f->node(), static_cast<int>(i));
  offer(BotPad::PlayerUp, map.PlayerUpLeft(), map.payCollider.get(), map.node(), -1);
  if (Truck* truck = map.truck.get(); Shown(truck))
    offer(BotPad::TruckUp, truck->UpLeft(), truck->payCollider.get(), truck->node(), -1);
  // Upgrading hired staff pays back like any upgrade.
  for (int i = 0; i < static_cast<int>(map.workers.size()); ++i)
    if (Worker* w = Hired(map.workers, i)) offer(BotPad::WorkerUp, w->UpLeft(), w->payCollider.get(), w->node(), i);
  for (int i = 0; i < static_cast<int>(map.waiters.size()); ++i)
    if (Waiter* w = Hired(map.waiters, i)) offer(BotPad::WaiterUp, w->UpLeft(), w->payCollider.get(), w->node(), i);
  if (bestPrice != std::numeric_limits<int>::max()) return true;
  pm::Node* door = map.allNextLevelNode.get();
  if (savingToHire || nextMap <= 0 || !Shown(door) || v.coins < std::min(nextMap, kNextMapInstalment)) return false;
  t = PayTask(BotPad::NextLevel, VolumePoint(door->GetComponent<pm::Collider>(), door), door, -1);
  return true;
}

bool Planner::Carry(const BotView& v, BotTask& t) const {
  const Map& map = *v.map;
  const Player& p = *v.player;
  Nearest near{p};
  // Dishes a seated party is waiting for.
  ForEachDesk(map, [&](Desk& d, int i) {
    for (const auto& g : p.takingGoods)
      if (g && Wants(d, g->kind) > 0) {
        near.Offer(BotJob::Serve, PointOf(d.AIPos, d), d.node(), i);
        break;
      }
  });
  if (near.found) {
    t = near.task;
    return true;
  }
  // Goods no station has room for take up the room other work needs: the
  // bin first (one free place would mean one dish a trip).
  if (CarriesStuck(map, p) && WorkWaiting(map, p)) return ThrowAway(map, t);
  if (!p.HasRoom()) return false;
  for (size_t i = 0; i < map.machines.size(); ++i)
    if (Machine* m = map.machines[i].get();
        Shown(m) && m->canTakeGood() && Wanted(map, m->outKind) > Carried(p, m->outKind))
      near.Offer(BotJob::TakeDishes, PointOf(m->AIOutGoodPos, *m), m->node(), static_cast<int>(i));
  if (near.found) t = near.task;
  return near.found;
}

namespace {

using Worth = bool (*)(const Map&, const Player&, AllGoodsKind);

// The nearest source of a raw good `worth` fetching: a ripe crop (walked
// into), the truck's stack or a pasture's milk tray (stood in while they
// hand items out).
bool NearestSource(const Map& map, const Player& p, Worth worth, BotTask& t) {
  Nearest near{p};
  for (const auto& h : map.farms) {
    Farm* farm = h.get();
    if (!Shown(farm) || !worth(map, p, farm->OutKind)) continue;
    for (const auto& ih : farm->allGoods)
      if (FarmItem* item = ih.get(); Shown(item) && item->isReady)
        near.Offer(BotJob::Harvest, item->node()->position(), item->node());
  }
  near.task.walkInto = true;
  auto stack = [&](BotJob job, const pm::Vector3& at, pm::Node* station) {
    bool walkInto = near.task.walkInto;
    float before = near.best;
    near.Offer(job, at, station);
    near.task.walkInto = near.best < before ? false : walkInto;
  };
  if (Truck* truck = map.truck.get();
      Shown(truck) && truck->AIPos && !truck->OutGoods.empty() && worth(map, p, truck->outKind))
    stack(BotJob::TakeFromTruck, truck->AIPos->position(), truck->node());
  for (const auto& h : map.farms)
    if (auto* cows = dynamic_cast<FarmForCow*>(h.get());
        Shown(cows) && cows->AIOutGoodPos && cows->canTakeGood() && worth(map, p, cows->OutKind))
      stack(BotJob::TakeMilk, cows->AIOutGoodPos->position(), cows->node());
  if (near.found) t = near.task;
  return near.found;
}

}  // namespace

bool Planner::Harvest(const BotView& v, BotTask& t) const {
  if (!v.player->HasRoom()) return false;
  // What a waiting order needs comes first, however far: the nearest source
  // alone would keep one chain full while the desks wait on another. Then
  // whatever a station with room is short of (raw goods beyond that are
  // wasted trips).
  return NearestSource(*v.map, *v.player, Urgent, t) || NearestSource(*v.map, *v.player, Needed, t);
}

bool Planner::Feed(const BotView& v, BotTask& t) const {
  const Player& p = *v.player;
  Nearest near{p};
  ForEachConsumer(*v.map, [&](AllGoodsKind kind, bool room, int, int, const pm::Vector3& at, pm::Node& station) {
    if (room && Carried(p, kind) > 0) near.Offer(BotJob::Feed, at, &station);
  });
  if (near.found) {
    t = near.task;
    return true;
  }
  if (p.HasRoom() || p.takingGoods.empty()) return false;
  // A full stack goes into the bin when it keeps the avatar from other work
  // (nowhere to put it and no room for what waits: the wheat for a full
  // pasture whose milk nobody else takes would wait for ever), or when it
  // holds dishes nobody ordered: they would block the avatar until a desk
  // happened to order them again, while the desks wait for other dishes.
  if (!WorkWaiting(*v.map, p) && !CarriesUnwanted(*v.map, p)) return false;
  return ThrowAway(*v.map, t);
}

void Planner::Idle(const BotView& v, BotTask& t) const {
  t = BotTask{};
  t.job = BotJob::Wait;
  t.seconds = 0.5f;
  t.goal = v.player->node()->position();
  // Beside the first machine that is cooking, where its dishes come out.
  for (const auto& h : v.map->machines)
    if (Machine* m = h.get(); Shown(m) && (m->dealing > 0 || !m->rawGoods.empty())) {
      t.goal = PointOf(m->AIOutGoodPos, *m);
      return;
    }
}

// ---------------------------------------------------------------- progress

bool Planner::Finished(const BotTask& t, const BotView& v) const {
  if (!v.ready()) return true;
  // The tutorial's arrow comes first, whatever the bot was doing.
  if (t.job != BotJob::Guide && Guidance()) return true;
  const Player& p = *v.player;
  if (t.job != BotJob::Wait && t.job != BotJob::Throw && t.job != BotJob::Pay && !t.target) return true;
  switch (t.job) {
    case BotJob::Guide: return Guidance() != t.target.get();
    case BotJob::Pay: {
      int left = PadLeft(t, v);
      return left <= 0 || v.coins <= 0;
    }
    case BotJob::CollectBill: {
      Desk* d = t.target->GetComponent<Desk>();
      return !d || d->state != DeskState::takeMoney;
    }
    case BotJob::CollectPile: {
      GiveCoin* pile = t.target->GetComponent<GiveCoin>();
      return !pile || !pile->canTake || !Shown(pile);
    }
    case BotJob::Serve: {
      Desk* d = t.target->GetComponent<Desk>();
      if (!d) return true;
      for (const auto& g : p.takingGoods)
        if (g && Wants(*d, g->kind) > 0) return false;
      return true;
    }
    case BotJob::Feed: {
      bool done = true;
      ForEachConsumer(*v.map, [&](AllGoodsKind kind, bool room, int, int, const pm::Vector3&, pm::Node& station) {
        if (&station == t.target.get() && room && Carried(p, kind) > 0) done = false;
      });
      return done;
    }
    case BotJob::TakeDishes: {
      Machine* m = t.target->GetComponent<Machine>();
      if (!m || !p.HasRoom()) return true;
      if (Carried(p, m->outKind) >= Wanted(*v.map, m->outKind)) return true;
      // Waiting for a dish still cooking is worth it; an idle machine gives nothing more.
      return !m->canTakeGood() && m->dealing == 0 && m->rawGoods.empty();
    }
    case BotJob::Harvest: {
      FarmItem* item = t.target->GetComponent<FarmItem>();
      return !item || !item->isReady || !Shown(item) || !p.HasRoom();
    }
    case BotJob::TakeFromTruck: {
      Truck* truck = t.target->GetComponent<Truck>();
      return !truck || truck->OutGoods.empty() || !p.HasRoom() || !Needed(*v.map, p, truck->outKind);
    }
    case BotJob::TakeMilk: {
      auto* cows = dynamic_cast<FarmForCow*>(t.target->GetComponent<Farm>());
      return !cows || !cows->canTakeGood() || !p.HasRoom() || !Needed(*v.map, p, cows->OutKind);
    }
    // Down to the unwanted dishes and the goods with nowhere to go, whatever lies on them.
    case BotJob::Throw: return p.HasRoom() && !CarriesUnwanted(*v.map, p) && !CarriesStuck(*v.map, p);
    case BotJob::Wait: return false;
  }
  return true;
}

}  // namespace panmire
