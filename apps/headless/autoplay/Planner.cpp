#include "headless/autoplay/Planner.h"

#include <cmath>
#include <limits>

#include "characters/Player.h"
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
#include "floor/Waiter.h"
#include "floor/Worker.h"
#include "game/GameManager.h"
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

// Whether a station with room is short of raw goods of `kind`, counting
// what the avatar carries: a machine while what it holds and has cooked
// falls short of the dishes ordered and a stackful more (beyond that the
// dishes only wait on the counter), a fed farm while what it grows is needed.
bool Needed(const Map& map, const Player& p, AllGoodsKind kind, bool forFarm = false) {
  int carried = Carried(p, kind);
  for (const auto& h : map.machines)
    if (Machine* m = h.get(); Shown(m) && m->rawKind == kind) {
      int held = static_cast<int>(m->rawGoods.size()) + carried;
      int cooked = held + m->dealing + static_cast<int>(m->outGoods.size());
      // Without orders a machine is only stocked once it has nothing at all.
      int wanted = Planner::Wanted(map, m->outKind);
      if (held < static_cast<int>(m->config.goodsMax) && cooked < (wanted > 0 ? wanted + p.config.takeMax : 1))
        return true;
    }
  if (forFarm) return false;
  for (const auto& h : map.farms)
    if (auto* f = dynamic_cast<FedFarm*>(h.get()); f && Shown(f) && f->RawKind == kind &&
                                                   static_cast<int>(f->rawGoods.size()) + carried < f->rawGoodNum &&
                                                   Needed(map, p, f->OutKind, true))
      return true;
  return false;
}

// Whether a waiting order needs raw goods of `kind`: a machine that makes
// an ordered dish takes them, or a fed farm whose output such a machine takes.
bool Ordered(const Map& map, AllGoodsKind kind, bool forFarm = false) {
  for (const auto& h : map.machines)
    if (Machine* m = h.get(); Shown(m) && m->rawKind == kind && Planner::Wanted(map, m->outKind) > 0) return true;
  if (forFarm) return false;
  for (const auto& h : map.farms)
    if (auto* f = dynamic_cast<FedFarm*>(h.get());
        f && Shown(f) && f->RawKind == kind && Ordered(map, f->OutKind, true))
      return true;
  return false;
}

// Whether a machine stands idle with nothing to cook while its dishes are ordered.
bool Starving(const Map& map, const Player& p) {
  for (const auto& h : map.machines)
    if (Machine* m = h.get();
        Shown(m) && m->rawGoods.empty() && m->dealing == 0 &&
        static_cast<int>(m->outGoods.size()) + Carried(p, m->outKind) < Planner::Wanted(map, m->outKind))
      return true;
  return false;
}

// Whether the avatar carries more dishes of a kind than the desks want.
bool CarriesUnwanted(const Map& map, const Player& p) {
  for (const auto& h : map.machines)
    if (const Machine* m = h.get(); m && Carried(p, m->outKind) > Planner::Wanted(map, m->outKind)) return true;
  return false;
}

// Whether the avatar carries what nothing on the floor takes: raw goods no
// open station uses and dishes no open machine makes (picked up walking
// through a field on the way somewhere).
bool CarriesUseless(const Map& map, const Player& p) {
  for (const auto& g : p.takingGoods) {
    if (!g) continue;
    bool used = false;
    ForEachConsumer(map,
                    [&](AllGoodsKind kind, bool, int, int, const pm::Vector3&, pm::Node&) { used |= kind == g->kind; });
    for (const auto& h : map.machines)
      if (const Machine* m = h.get(); Shown(m) && m->outKind == g->kind) used = true;
    if (!used) return true;
  }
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

// Something a stack with nowhere to go keeps the avatar from taking: dishes
// a desk waits for, or a raw good on a source (a ripe crop, the truck's
// stack, a pasture's milk) that a waiting order needs.
bool WorkWaiting(const Map& map, const Player& p) {
  for (const auto& h : map.machines)
    if (Machine* m = h.get(); Shown(m) && m->canTakeGood() && Planner::Wanted(map, m->outKind) > Carried(p, m->outKind))
      return true;
  for (const auto& h : map.farms) {
    Farm* farm = h.get();
    if (!Shown(farm) || !Needed(map, p, farm->OutKind) || !Ordered(map, farm->OutKind)) continue;
    if (auto* cows = dynamic_cast<FarmForCow*>(farm); cows && cows->canTakeGood()) return true;
    for (const auto& ih : farm->allGoods)
      if (FarmItem* item = ih.get(); Shown(item) && item->isReady) return true;
  }
  Truck* truck = map.truck.get();
  return Shown(truck) && !truck->OutGoods.empty() && Needed(map, p, truck->outKind) && Ordered(map, truck->outKind);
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

template <class T>
bool AnyHired(const std::vector<pm::Handle<T>>& staff) {
  for (int i = 0; i < static_cast<int>(staff.size()); ++i)
    if (Hired(staff, i)) return true;
  return false;
}

// Whether the avatar carries raw goods a station with room takes now.
bool CarriesFeed(const Map& map, const Player& p) {
  bool feed = false;
  ForEachConsumer(map, [&](AllGoodsKind kind, bool room, int, int, const pm::Vector3&, pm::Node&) {
    if (room && Carried(p, kind) > 0) feed = true;
  });
  return feed;
}

// Whether the avatar carries a dish some seated party waits for.
bool CarriesWanted(const Map& map, const Player& p) {
  for (const auto& g : p.takingGoods)
    if (g && Planner::Wanted(map, g->kind) > 0) return true;
  return false;
}

// The nearest of the candidates `f` offers (through `offer(point, node, index)`).
struct Nearest {
  explicit Nearest(const Player& p, const pm::Node* skip = nullptr) : player(p), skip(skip) {}
  const Player& player;
  const pm::Node* skip;  // a station given up on
  float best = std::numeric_limits<float>::max();
  bool found = false;
  BotTask task;
  void Offer(BotJob job, const pm::Vector3& at, pm::Node* target, int index = -1) {
    if (target && target == skip) return;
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

// Dishes to take and desks to serve.
void OfferDishes(const Map& map, const Player& p, Nearest& near, bool carrying) {
  // Desks waiting for a dish the avatar carries.
  if (carrying)
    ForEachDesk(map, [&](Desk& d, int i) {
      for (const auto& g : p.takingGoods)
        if (g && Wants(d, g->kind) > 0) {
          near.Offer(BotJob::Serve, PointOf(d.AIPos, d), d.node(), i);
          break;
        }
    });
  // Ready dishes some desk wants more of than the avatar carries.
  if (!p.HasRoom()) return;
  for (size_t i = 0; i < map.machines.size(); ++i)
    if (Machine* m = map.machines[i].get();
        Shown(m) && m->canTakeGood() && Planner::Wanted(map, m->outKind) > Carried(p, m->outKind))
      near.Offer(BotJob::TakeDishes, PointOf(m->AIOutGoodPos, *m), m->node(), static_cast<int>(i));
}

// Stations with room for raw goods the avatar carries.
void OfferFeed(const Map& map, const Player& p, Nearest& near) {
  ForEachConsumer(map, [&](AllGoodsKind kind, bool room, int, int, const pm::Vector3& at, pm::Node& station) {
    if (room && Carried(p, kind) > 0) near.Offer(BotJob::Feed, at, &station);
  });
}

// Raw goods to fetch for the stations that are short of them; with
// `ordered`, only those a waiting order needs.
void OfferSources(const Map& map, const Player& p, Nearest& near, bool ordered) {
  if (!p.HasRoom()) return;
  auto worth = [&](AllGoodsKind kind) { return Needed(map, p, kind) && (!ordered || Ordered(map, kind)); };
  for (const auto& h : map.farms) {
    Farm* farm = h.get();
    if (!Shown(farm)) continue;
    // Only what a station with room is short of: raw goods carried beyond that are wasted trips.
    if (!worth(farm->OutKind)) continue;
    for (const auto& ih : farm->allGoods)
      if (FarmItem* item = ih.get(); Shown(item) && item->isReady) {
        near.Offer(BotJob::Harvest, item->node()->position(), item->node());
        if (near.task.target.get() == item->node()) near.task.walkInto = true;
      }
  }
  // The truck's stack and a pasture's milk tray are sources like a field:
  // stand in their volume while they hand items out.
  if (Truck* truck = map.truck.get(); Shown(truck) && truck->AIPos && !truck->OutGoods.empty() && worth(truck->outKind))
    near.Offer(BotJob::TakeFromTruck, truck->AIPos->position(), truck->node());
  for (const auto& h : map.farms)
    if (auto* cows = dynamic_cast<FarmForCow*>(h.get());
        Shown(cows) && cows->AIOutGoodPos && cows->canTakeGood() && worth(cows->OutKind))
      near.Offer(BotJob::TakeMilk, cows->AIOutGoodPos->position(), cows->node());
}

// What a waiting order needs comes first, however far: the nearest source
// alone would keep one chain stocked while the desks wait on another.
void OfferSources(const Map& map, const Player& p, Nearest& near) {
  OfferSources(map, p, near, true);
  if (!near.found) OfferSources(map, p, near, false);
}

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

BotTask Planner::Next(const BotView& v) {
  BotTask t = Choose(v);
  if (t.job == BotJob::Wait && gaveUp_) {
    gaveUp_ = {};
    t = Choose(v);
  }
  return t;
}

BotTask Planner::Choose(const BotView& v) const {
  BotTask t;
  if (!v.ready()) return t;
  if (Guide(v, t)) return t;
  // A bill keeps its desk from the next party: it is fetched first, unless
  // dishes are on their way to the desks, when it is picked up in passing.
  bool serving = CarriesWanted(*v.map, *v.player);
  if (!serving && Collect(v, nullptr, t)) return t;
  if (Purchase(v, t)) return t;
  BotTask work;
  bool busy = Work(v, work);
  if (serving && Collect(v, busy ? &work.goal : nullptr, t)) return t;
  if (busy) {
    t = work;
    return t;
  }
  Idle(v, t);
  return t;
}

bool Planner::Work(const BotView& v, BotTask& t) const {
  const Map& map = *v.map;
  const Player& p = *v.player;
  // Hired hands do their own job: the worker brings the raw goods, the
  // waiter the dishes. The avatar does what is left, and serves when both are hired.
  bool worker = AnyHired(map.workers), waiter = AnyHired(map.waiters);
  bool dishes = CarriesWanted(map, p), feed = CarriesFeed(map, p);
  // A stack of raw goods once started is filled at the farms, then fed to
  // the stations (all of it, once feeding began), before anything else; a
  // starving machine gets help.
  if (feed && !dishes) return (p.HasRoom() && !restocked_ && Harvest(v, t)) || Feed(v, t);
  bool fetch = !worker || Starving(map, p), serve = !waiter || worker;
  // Goods no station has room for take up the room other work needs: the
  // bin first (one free place would mean one dish a trip).
  if (!dishes && CarriesStuck(map, p) && WorkWaiting(map, p)) return ThrowAway(map, t);
  // Dishes: filled to the stack's capacity from the machines, then served
  // desk by desk, the nearest first (raw goods still carried go into their
  // stations on the way). An empty stack goes to the nearest source, dishes
  // or raw goods, but to the dishes right after a round that fed the stations.
  Nearest near{p, gaveUp_.get()};
  if (serve) OfferDishes(map, p, near, dishes);
  if (feed) OfferFeed(map, p, near);
  if (fetch && !dishes && !(restocked_ && near.found)) OfferSources(map, p, near);
  if (near.found) {
    t = near.task;
    return true;
  }
  return Feed(v, t);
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

void Planner::Done(const BotTask& t) {
  gaveUp_ = {};
  switch (t.job) {
    case BotJob::Feed: restocked_ = true; break;
    case BotJob::Serve:
    case BotJob::TakeDishes:
    case BotJob::Harvest:
    case BotJob::TakeFromTruck:
    case BotJob::TakeMilk: restocked_ = false; break;
    default: break;
  }
}

void Planner::GiveUp(const BotTask& t) {
  PassGuide(t);
  if (t.job != BotJob::Guide) gaveUp_ = t.target;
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

bool Planner::Collect(const BotView& v, const pm::Vector3* goal, BotTask& t) const {
  Nearest near{*v.player, gaveUp_.get()};
  // On the way to a job only what lies about as near as the job itself.
  if (goal) near.best = std::pow(std::sqrt(Distance2(*v.player, *goal)) + kCollectDetour, 2.0f);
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
          if (Unlock* staff = h.get(); Shown(staff) && staff->canShowTipsUI && staff->Left() > 0)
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
      if (Unlock* p = h.get(); Shown(p) && p->canShowTipsUI) {
        offer(BotPad::Unlock, p->Left(), p->node()->GetComponent<pm::Collider>(), p->node(), p->index, kHireShare);
        savingToHire |= p->Left() > v.coins && (nextMap <= 0 || p->Left() <= kHireShare * static_cast<float>(nextMap));
      }
  if (bestPrice != std::numeric_limits<int>::max()) return true;
  // Only pads that take coins: a hidden one (its marker down) takes none.
  for (size_t i = 0; i < map.machines.size(); ++i)
    if (Machine* m = map.machines[i].get(); Shown(m) && m->pay.shown())
      offer(BotPad::MachineUp, m->UpLeft(), m->payCollider.get(), m->node(), static_cast<int>(i));
  for (size_t i = 0; i < map.farms.size(); ++i)
    if (Farm* f = map.farms[i].get(); Shown(f) && f->pay.shown())
      offer(BotPad::FarmUp, f->PayLeft(), f->payCollider.get(), f->node(), static_cast<int>(i));
  if (map.playerPay.shown()) offer(BotPad::PlayerUp, map.PlayerUpLeft(), map.payCollider.get(), map.node(), -1);
  if (Truck* truck = map.truck.get(); Shown(truck) && truck->pay.shown())
    offer(BotPad::TruckUp, truck->UpLeft(), truck->payCollider.get(), truck->node(), -1);
  // Upgrading hired staff pays back like any upgrade.
  for (int i = 0; i < static_cast<int>(map.workers.size()); ++i)
    if (Worker* w = Hired(map.workers, i); w && w->pay.shown())
      offer(BotPad::WorkerUp, w->UpLeft(), w->payCollider.get(), w->node(), i);
  for (int i = 0; i < static_cast<int>(map.waiters.size()); ++i)
    if (Waiter* w = Hired(map.waiters, i); w && w->pay.shown())
      offer(BotPad::WaiterUp, w->UpLeft(), w->payCollider.get(), w->node(), i);
  if (bestPrice != std::numeric_limits<int>::max()) return true;
  pm::Node* door = map.allNextLevelNode.get();
  if (savingToHire || nextMap <= 0 || !Shown(door) || !map.nextLevelPay.shown() ||
      v.coins < std::min(nextMap, kNextMapInstalment))
    return false;
  pm::Vector3 at = VolumePoint(door->GetComponent<pm::Collider>(), door);
  // A walk to the door is made for the whole price or a large part of it; smaller sums go in in passing.
  if (v.coins < std::min(nextMap, kNextMapTrip) && Distance2(*v.player, at) > kNextMapNear * kNextMapNear) return false;
  t = PayTask(BotPad::NextLevel, at, door, -1);
  return true;
}

bool Planner::Harvest(const BotView& v, BotTask& t) const {
  Nearest near{*v.player, gaveUp_.get()};
  OfferSources(*v.map, *v.player, near);
  if (near.found) t = near.task;
  return near.found;
}

bool Planner::Feed(const BotView& v, BotTask& t) const {
  const Player& p = *v.player;
  Nearest near{p, gaveUp_.get()};
  OfferFeed(*v.map, p, near);
  if (near.found) {
    t = near.task;
    return true;
  }
  if (p.takingGoods.empty()) return false;
  bool useless = CarriesUseless(*v.map, p);
  if (p.HasRoom() && !useless) return false;
  // A full stack goes into the bin when it keeps the avatar from other work
  // (nowhere to put it and no room for what waits: the wheat for a full
  // pasture whose milk nobody else takes would wait for ever), or when it
  // holds dishes nobody ordered: they would block the avatar until a desk
  // happened to order them again, while the desks wait for other dishes.
  if (!useless && !WorkWaiting(*v.map, p) && !CarriesUnwanted(*v.map, p)) return false;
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

void Planner::Avoid(const BotView& v, std::vector<pm::Vector3>& out) const {
  out.clear();
  if (!v.ready() || !v.player->HasRoom()) return;
  // Walking through a ready crop picks it up: the ones nothing needs would only take room.
  for (const auto& h : v.map->farms)
    if (Farm* farm = h.get(); Shown(farm) && !Needed(*v.map, *v.player, farm->OutKind))
      for (const auto& ih : farm->allGoods)
        if (FarmItem* item = ih.get(); Shown(item) && item->isReady) out.push_back(item->node()->position());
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
    case BotJob::Throw:
      return p.HasRoom() && !CarriesUnwanted(*v.map, p) && !CarriesUseless(*v.map, p) && !CarriesStuck(*v.map, p);
    case BotJob::Wait: return false;
  }
  return true;
}

}  // namespace panmire
