#include "headless/autoplay/Planner.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "characters/Player.h"
#include "farms/FarmForCow.h"
#include "farms/FarmItem.h"
#include "farms/FedFarm.h"
#include "floor/Desk.h"
#include "floor/GiveCoin.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "floor/MapPad.h"
#include "floor/Truck.h"
#include "floor/Unlock.h"
#include "platform/engine/Node.h"
#include "platform/physics/Collider.h"

namespace panmire {

const char* BotJobName(BotJob job) {
  switch (job) {
    case BotJob::Guide: return "guide";
    case BotJob::Pay: return "pay";
    case BotJob::Pickup: return "pickup";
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

bool Shown(const pm::Component& c) { return c.isActiveAndEnabled(); }

pm::Handle<const pm::Node> HandleOf(const pm::Node* n) {
  return n ? pm::Handle<const pm::Node>::From(n) : pm::Handle<const pm::Node>();
}

float Distance2(const Player& p, const pm::Vector3& at) {
  pm::Vector3 d = at - p.node()->position();
  return d.x * d.x + d.z * d.z;
}

// Every station that takes raw goods: its raw kind, whether it has room, what
// it holds and can hold, where a carrier stands to give and the station.
template <class F>
void ForEachConsumer(const BotView& v, F&& f) {
  v.Machines([&](const Machine& m, int) {
    if (Shown(m)) f(m.rawKind, m.canGiveGood(), m.RawCount() + m.Cooking(), m.RawCapacity(), *m.Spots().in, *m.node());
  });
  v.Farms([&](const Farm& farm, int) {
    if (const auto* fed = dynamic_cast<const FedFarm*>(&farm); fed && Shown(*fed))
      f(fed->RawKind, fed->canGiveGood(), fed->TrayCount(), fed->TrayCapacity(), *fed->Spots().in, *fed->node());
  });
}

// Whether a station with room is short of raw goods of `kind`, counting
// what the avatar carries: a machine while what it holds and has cooked
// falls short of the dishes ordered and a stackful more (beyond that the
// dishes only wait on the counter), a fed farm while what it grows is needed.
bool Needed(const BotView& v, AllGoodsKind kind, bool forFarm = false) {
  const Player& p = v.player();
  int carried = p.Carried(kind);
  bool needed = false;
  v.Machines([&](const Machine& m, int) {
    if (needed || !Shown(m) || m.rawKind != kind) return;
    int held = m.RawCount() + carried;
    int cooked = held + m.Cooking() + m.DishCount();
    // Without orders a machine is only stocked once it has nothing at all.
    int wanted = v.Wanted(m.outKind);
    needed = held < m.RawCapacity() && cooked < (wanted > 0 ? wanted + p.config.takeMax : 1);
  });
  if (needed || forFarm) return needed;
  v.Farms([&](const Farm& farm, int) {
    const auto* f = dynamic_cast<const FedFarm*>(&farm);
    if (!needed && f && Shown(*f) && f->RawKind == kind && f->TrayCount() + carried < f->TrayCapacity())
      needed = Needed(v, f->OutKind, true);
  });
  return needed;
}

// Whether a waiting order needs raw goods of `kind`: a machine that makes
// an ordered dish takes them, or a fed farm whose output such a machine takes.
bool Ordered(const BotView& v, AllGoodsKind kind, bool forFarm = false) {
  bool ordered = false;
  v.Machines(
      [&](const Machine& m, int) { ordered = ordered || (Shown(m) && m.rawKind == kind && v.Wanted(m.outKind) > 0); });
  if (ordered || forFarm) return ordered;
  v.Farms([&](const Farm& farm, int) {
    const auto* f = dynamic_cast<const FedFarm*>(&farm);
    ordered = ordered || (f && Shown(*f) && f->RawKind == kind && Ordered(v, f->OutKind, true));
  });
  return ordered;
}

// Whether a machine stands idle with nothing to cook while its dishes are ordered.
bool Starving(const BotView& v) {
  bool starving = false;
  v.Machines([&](const Machine& m, int) {
    starving = starving || (Shown(m) && m.RawCount() == 0 && m.Cooking() == 0 &&
                            m.DishCount() + v.player().Carried(m.outKind) < v.Wanted(m.outKind));
  });
  return starving;
}

// Whether the avatar carries more dishes of a kind than the desks want.
bool CarriesUnwanted(const BotView& v) {
  bool unwanted = false;
  v.Machines(
      [&](const Machine& m, int) { unwanted = unwanted || v.player().Carried(m.outKind) > v.Wanted(m.outKind); });
  return unwanted;
}

// Whether the avatar carries what nothing on the floor takes: raw goods no
// open station uses and dishes no open machine makes (picked up walking
// through a field on the way somewhere).
bool CarriesUseless(const BotView& v) {
  bool useless = false;
  v.player().ForEachCarried([&](AllGoodsKind kind) {
    if (useless) return;
    bool used = false;
    ForEachConsumer(v, [&](AllGoodsKind k, bool, int, int, const pm::Vector3&, const pm::Node&) { used |= k == kind; });
    v.Machines([&](const Machine& m, int) { used |= Shown(m) && m.outKind == kind; });
    useless = !used;
  });
  return useless;
}

// Whether a carried raw good has nowhere to go now: no station of its kind has room.
bool CarriesStuck(const BotView& v) {
  bool stuck = false;
  v.player().ForEachCarried([&](AllGoodsKind kind) {
    if (stuck || v.Wanted(kind) > 0) return;
    bool taker = false, room = false;
    ForEachConsumer(v, [&](AllGoodsKind k, bool hasRoom, int, int, const pm::Vector3&, const pm::Node&) {
      if (k != kind) return;
      taker = true;
      room |= hasRoom;
    });
    stuck = taker && !room;
  });
  return stuck;
}

// Something a stack with nowhere to go keeps the avatar from taking: dishes
// a desk waits for, or a raw good on a source (a ripe crop, the truck's
// stack, a pasture's milk) that a waiting order needs.
bool WorkWaiting(const BotView& v) {
  const Player& p = v.player();
  bool waiting = false;
  v.Machines([&](const Machine& m, int) {
    waiting = waiting || (Shown(m) && m.canTakeGood() && v.Wanted(m.outKind) > p.Carried(m.outKind));
  });
  if (waiting) return true;
  v.Farms([&](const Farm& farm, int) {
    if (waiting || !Shown(farm) || !Needed(v, farm.OutKind) || !Ordered(v, farm.OutKind)) return;
    if (const auto* cows = dynamic_cast<const FarmForCow*>(&farm); cows && cows->canTakeGood()) waiting = true;
    farm.ForEachReady([&](const FarmItem&) { waiting = true; });
  });
  if (waiting) return true;
  const Truck* truck = v.truck();
  return truck && truck->StackCount() > 0 && Needed(v, truck->outKind) && Ordered(v, truck->outKind);
}

// Desks whose seated party still waits for part of its order.
int WaitingDesks(const BotView& v) {
  int n = 0;
  v.Desks([&](const Desk& d, int) { n += !d.Wanted().empty(); });
  return n;
}

// The map's listing of the pad whose node is `node`.
std::optional<MapPad> PadAt(const BotView& v, const pm::Node* node) {
  std::optional<MapPad> found;
  v.Pads([&](const MapPad& p) {
    if (p.node == node) found = p;
  });
  return found;
}

// A walk to the bin; false when the map has none.
bool ThrowAway(const BotView& v, BotTask& t) {
  std::optional<MapPad> bin;
  v.Pads([&](const MapPad& p) {
    if (p.zone == TriggerZone::Throw) bin = p;
  });
  if (!bin) return false;
  t = BotTask{};
  t.job = BotJob::Throw;
  t.goal = bin->in;
  return true;
}

// Whether the avatar carries raw goods a station with room takes now.
bool CarriesFeed(const BotView& v) {
  bool feed = false;
  ForEachConsumer(v, [&](AllGoodsKind kind, bool room, int, int, const pm::Vector3&, const pm::Node&) {
    if (room && v.player().Carried(kind) > 0) feed = true;
  });
  return feed;
}

// Whether the avatar carries a dish some seated party waits for.
bool CarriesWanted(const BotView& v) {
  bool wanted = false;
  v.player().ForEachCarried([&](AllGoodsKind kind) { wanted = wanted || v.Wanted(kind) > 0; });
  return wanted;
}

// The nearest of the candidates offered.
struct Nearest {
  explicit Nearest(const Player& p, const pm::Node* skip = nullptr) : player(p), skip(skip) {}
  const Player& player;
  const pm::Node* skip;  // a station given up on
  float best = std::numeric_limits<float>::max();
  bool found = false;
  BotTask task;
  void Offer(BotJob job, const pm::Vector3& at, const pm::Node* target, int index = -1) {
    if (target && target == skip) return;
    float d = Distance2(player, at);
    if (d >= best) return;
    best = d;
    found = true;
    task = BotTask{};
    task.job = job;
    task.goal = at;
    task.target = HandleOf(target);
    task.index = index;
  }
};

// Dishes to take and desks to serve.
void OfferDishes(const BotView& v, Nearest& near, bool carrying) {
  const Player& p = v.player();
  // Desks waiting for a dish the avatar carries.
  if (carrying)
    v.Desks([&](const Desk& d, int i) {
      bool wants = false;
      p.ForEachCarried([&](AllGoodsKind kind) { wants = wants || d.Wants(kind) > 0; });
      if (wants) near.Offer(BotJob::Serve, *d.Spots().in, d.node(), i);
    });
  // Ready dishes some desk wants more of than the avatar carries.
  if (!p.HasRoom()) return;
  v.Machines([&](const Machine& m, int i) {
    if (Shown(m) && m.canTakeGood() && v.Wanted(m.outKind) > p.Carried(m.outKind))
      near.Offer(BotJob::TakeDishes, *m.Spots().out, m.node(), i);
  });
}

// Stations with room for raw goods the avatar carries.
void OfferFeed(const BotView& v, Nearest& near) {
  ForEachConsumer(v, [&](AllGoodsKind kind, bool room, int, int, const pm::Vector3& at, const pm::Node& station) {
    if (room && v.player().Carried(kind) > 0) near.Offer(BotJob::Feed, at, &station);
  });
}

// Raw goods to fetch for the stations that are short of them; with
// `ordered`, only those a waiting order needs.
void OfferSources(const BotView& v, Nearest& near, bool ordered) {
  if (!v.player().HasRoom()) return;
  auto worth = [&](AllGoodsKind kind) { return Needed(v, kind) && (!ordered || Ordered(v, kind)); };
  v.Farms([&](const Farm& farm, int) {
    // Only what a station with room is short of: raw goods carried beyond that are wasted trips.
    if (!Shown(farm) || !worth(farm.OutKind)) return;
    farm.ForEachReady([&](const FarmItem& item) {
      near.Offer(BotJob::Harvest, item.node()->position(), item.node());
      if (near.task.target.get() == item.node()) near.task.walkInto = true;
    });
  });
  // The truck's stack and a pasture's milk tray are sources like a field:
  // stand in their volume while they hand items out.
  if (const Truck* truck = v.truck())
    if (auto out = truck->Spots().out; out && truck->StackCount() > 0 && worth(truck->outKind))
      near.Offer(BotJob::TakeFromTruck, *out, truck->node());
  v.Farms([&](const Farm& farm, int) {
    if (const auto* cows = dynamic_cast<const FarmForCow*>(&farm); cows && Shown(*cows))
      if (auto out = cows->Spots().out; out && cows->canTakeGood() && worth(cows->OutKind))
        near.Offer(BotJob::TakeMilk, *out, cows->node());
  });
}

// What a waiting order needs comes first, however far: the nearest source
// alone would keep one chain stocked while the desks wait on another.
void OfferSources(const BotView& v, Nearest& near) {
  OfferSources(v, near, true);
  if (!near.found) OfferSources(v, near, false);
}

BotTask PayTask(const MapPad& pad) {
  BotTask t;
  t.job = BotJob::Pay;
  t.goal = pad.in;
  t.target = HandleOf(pad.owner);
  t.pad = HandleOf(pad.node);
  t.index = pad.index.value_or(-1);
  return t;
}

bool HiresStaff(const MapPad& p) {
  return p.zone == TriggerZone::Unlock && (p.opens == UnlockKind::Worker || p.opens == UnlockKind::Waiter);
}

}  // namespace

const Unlock* Planner::NextRevealPad(const BotView& v) {
  if (!v.ready()) return nullptr;
  for (const UnlockOneByOne& e : v.RevealSequence()) {
    // A pad the map does not lay out can never be paid: the sequence goes on without it.
    int index = e.kind == UnlockKind::Worker || e.kind == UnlockKind::Waiter ? 0 : e.index;
    const Unlock* pad = nullptr;
    v.Pads([&](const MapPad& p) {
      if (!pad && p.zone == TriggerZone::Unlock && p.opens == e.kind && p.index == index)
        pad = static_cast<const Unlock*>(p.pad);
    });
    if (pad && pad->Left() > 0) return pad;
  }
  return nullptr;
}

int Planner::PadLeft(const BotTask& t, const BotView& v) {
  if (!v.ready()) return -1;
  std::optional<MapPad> pad = PadAt(v, t.pad.get());
  return pad && pad->pad && pad->Open() ? pad->Left() : -1;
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
  bool serving = CarriesWanted(v);
  if (!serving && Collect(v, nullptr, t)) return t;
  if (!serving && Pickup(v, t)) return t;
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
  const Player& p = v.player();
  // Hired hands do their own job: the worker brings the raw goods, the
  // waiter the dishes. The avatar does what is left, and serves when both are hired.
  bool worker = v.workerHired(), waiter = v.waiterHired();
  bool dishes = CarriesWanted(v), feed = CarriesFeed(v);
  // A stack of raw goods once started is filled at the farms, then fed to
  // the stations (all of it, once feeding began), before anything else; a
  // starving machine gets help.
  if (feed && !dishes) return (p.HasRoom() && !restocked_ && Harvest(v, t)) || Feed(v, t);
  bool fetch = !worker || Starving(v), serve = !waiter || worker;
  // Goods no station has room for take up the room other work needs: the
  // bin first (one free place would mean one dish a trip).
  if (!dishes && CarriesStuck(v) && WorkWaiting(v)) return ThrowAway(v, t);
  // Dishes: filled to the stack's capacity from the machines, then served
  // desk by desk, the nearest first (raw goods still carried go into their
  // stations on the way). An empty stack goes to the nearest source, dishes
  // or raw goods, but to the dishes right after a round that fed the stations.
  Nearest near{p, gaveUp_.get()};
  if (serve) OfferDishes(v, near, dishes);
  if (feed) OfferFeed(v, near);
  if (fetch && !dishes && !(restocked_ && near.found)) OfferSources(v, near);
  if (near.found) {
    t = near.task;
    return true;
  }
  return Feed(v, t);
}

const pm::Node* Planner::Guidance(const BotView& v) const {
  const pm::Node* target = v.guideTarget();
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
  const pm::Node* target = Guidance(v);
  if (!target) return false;
  t = BotTask{};
  t.job = BotJob::Guide;
  t.target = HandleOf(target);
  if (target->GetComponent<FarmItem>()) {
    t.goal = target->position();
    t.walkInto = true;
  } else if (const auto* volume = target->GetComponent<pm::Collider>()) {
    t.goal = volume->bounds().Centre();
  } else if (v.cameraAway()) {
    t.goal = v.player().node()->position();  // the camera tour: wait for it where the avatar stands
  } else {
    // Nothing to stand in (a tray, a pen with nothing ready): go and look, then carry on.
    t.goal = target->position();
    t.walkInto = true;
  }
  return true;
}

bool Planner::Collect(const BotView& v, const pm::Vector3* goal, BotTask& t) const {
  Nearest near{v.player(), gaveUp_.get()};
  // On the way to a job only what lies about as near as the job itself.
  if (goal) near.best = std::pow(std::sqrt(Distance2(v.player(), *goal)) + kCollectDetour, 2.0f);
  v.Desks([&](const Desk& d, int i) {
    if (d.BillWaiting()) near.Offer(BotJob::CollectBill, *d.Spots().out, d.node(), i);
  });
  v.Piles([&](const GiveCoin& pile) {
    if (auto out = pile.Spots().out; out && Shown(pile)) near.Offer(BotJob::CollectPile, *out, pile.node());
  });
  if (near.found) t = near.task;
  return near.found;
}

bool Planner::PickupPaysOff(const BotView& v, const char* kind) {
  const std::string k = kind;
  if (k == "addCoin" || k == "moreTake") return true;
  // More or quicker bills while guests are served; quicker cooking while a machine cooks.
  bool desk = false, machine = false;
  v.Desks([&](const Desk&, int) { desk = true; });
  v.Machines([&](const Machine& m, int) { machine = machine || Shown(m); });
  if (k == "doubleCoin" || k == "eatSpeed") return desk && machine;
  if (k == "dealSpeed") return machine;
  return false;
}

bool Planner::Pickup(const BotView& v, BotTask& t) const {
  Nearest near{v.player(), gaveUp_.get()};
  near.best = kPickupNear * kPickupNear;
  v.Pickups([&](const char* kind, const pm::Node& at) {
    if (PickupPaysOff(v, kind)) near.Offer(BotJob::Pickup, at.position(), &at);
  });
  if (!near.found) return false;
  t = near.task;
  t.walkInto = true;
  return true;
}

bool Planner::Purchase(const BotView& v, BotTask& t) const {
  const Map& map = v.map();
  auto pay = [&t](const MapPad& pad) {
    t = PayTask(pad);
    return true;
  };
  if (const Unlock* next = NextRevealPad(v)) {
    // While desks already wait on their orders another desk only adds
    // waiting guests; a hand hired serves them: staff first, saved for.
    if (WaitingDesks(v) >= kHireWhenDesksWait) {
      std::optional<MapPad> hire;
      v.Pads([&](const MapPad& p) {
        if (!hire && HiresStaff(p) && p.Open() && p.Left() > 0) hire = p;
      });
      if (hire) return v.coins() >= hire->Left() && pay(*hire);
    }
    std::optional<MapPad> pad = PadAt(v, next->node());
    if (!pad || !pad->Open() || v.coins() < next->Left()) return false;
    return pay(*pad);
  }
  std::optional<MapPad> door;
  v.Pads([&](const MapPad& p) {
    if (p.zone == TriggerZone::NextLevel) door = p;
  });
  // What the next map still costs, whether or not its pad is laid out.
  int nextMap = map.HasNextLevel() ? map.nextLevelPad.Left() : 0;
  // The cheapest affordable upgrade (or staff pad) that pays back before the next map.
  int bestPrice = std::numeric_limits<int>::max();
  auto offer = [&](const MapPad& pad, float share) {
    int left = pad.Left();
    if (left <= 0 || left > v.coins() || left >= bestPrice) return;
    if (nextMap > 0 && static_cast<float>(left) > share * static_cast<float>(nextMap)) return;
    bestPrice = left;
    t = PayTask(pad);
  };
  // A hand hired does the carrying or serving from then on: worth more than
  // any upgrade, and worth saving for rather than paying into the next map.
  bool savingToHire = false;
  v.Pads([&](const MapPad& p) {
    if (!HiresStaff(p) || !p.Open()) return;
    offer(p, kHireShare);
    savingToHire |= p.Left() > v.coins() && (nextMap <= 0 || p.Left() <= kHireShare * static_cast<float>(nextMap));
  });
  if (bestPrice != std::numeric_limits<int>::max()) return true;
  // Only pads that take coins (a hidden one takes none); at the same price
  // machines come first, then farms, the avatar, the truck and the staff,
  // whose upgrades pay back like any other.
  for (TriggerZone zone : {TriggerZone::MachineUp, TriggerZone::FarmUp, TriggerZone::PlayerUp, TriggerZone::TruckUp,
                           TriggerZone::WorkerUp, TriggerZone::WaiterUp})
    v.Pads([&](const MapPad& p) {
      if (p.zone == zone && p.Open()) offer(p, kUpgradeShare);
    });
  if (bestPrice != std::numeric_limits<int>::max()) return true;
  if (savingToHire || nextMap <= 0 || !door || !door->Open() || v.coins() < std::min(nextMap, kNextMapInstalment))
    return false;
  // A walk to the door is made for the whole price or a large part of it; smaller sums go in in passing.
  if (v.coins() < std::min(nextMap, kNextMapTrip) && Distance2(v.player(), door->in) > kNextMapNear * kNextMapNear)
    return false;
  t = PayTask(*door);
  return true;
}

bool Planner::Harvest(const BotView& v, BotTask& t) const {
  Nearest near{v.player(), gaveUp_.get()};
  OfferSources(v, near);
  if (near.found) t = near.task;
  return near.found;
}

bool Planner::Feed(const BotView& v, BotTask& t) const {
  const Player& p = v.player();
  Nearest near{p, gaveUp_.get()};
  OfferFeed(v, near);
  if (near.found) {
    t = near.task;
    return true;
  }
  if (p.takingGoods.empty()) return false;
  bool useless = CarriesUseless(v);
  if (p.HasRoom() && !useless) return false;
  // A full stack goes into the bin when it keeps the avatar from other work
  // (nowhere to put it and no room for what waits: the wheat for a full
  // pasture whose milk nobody else takes would wait for ever), or when it
  // holds dishes nobody ordered: they would block the avatar until a desk
  // happened to order them again, while the desks wait for other dishes.
  if (!useless && !WorkWaiting(v) && !CarriesUnwanted(v)) return false;
  return ThrowAway(v, t);
}

void Planner::Idle(const BotView& v, BotTask& t) const {
  t = BotTask{};
  t.job = BotJob::Wait;
  t.seconds = 0.5f;
  t.goal = v.player().node()->position();
  // Beside the first machine that is cooking, where its dishes come out.
  bool placed = false;
  v.Machines([&](const Machine& m, int) {
    if (placed || !Shown(m) || (m.Cooking() == 0 && m.RawCount() == 0)) return;
    t.goal = *m.Spots().out;
    placed = true;
  });
}

void Planner::Avoid(const BotView& v, std::vector<pm::Vector3>& out) const {
  out.clear();
  if (!v.ready() || !v.player().HasRoom()) return;
  // Walking through a ready crop picks it up: the ones nothing needs would only take room.
  v.Farms([&](const Farm& farm, int) {
    if (Shown(farm) && !Needed(v, farm.OutKind))
      farm.ForEachReady([&](const FarmItem& item) { out.push_back(item.node()->position()); });
  });
}

// ---------------------------------------------------------------- progress

bool Planner::Finished(const BotTask& t, const BotView& v) const {
  if (!v.ready()) return true;
  // The tutorial's arrow comes first, whatever the bot was doing.
  if (t.job != BotJob::Guide && Guidance(v)) return true;
  const Player& p = v.player();
  if (t.job != BotJob::Wait && t.job != BotJob::Throw && t.job != BotJob::Pay && !t.target) return true;
  switch (t.job) {
    case BotJob::Guide: return Guidance(v) != t.target.get();
    case BotJob::Pickup: return t.target->destroyPending();
    case BotJob::Pay: {
      int left = PadLeft(t, v);
      return left <= 0 || v.coins() <= 0;
    }
    case BotJob::CollectBill: {
      const Desk* d = t.target->GetComponent<Desk>();
      return !d || !d->BillWaiting();
    }
    case BotJob::CollectPile: {
      const GiveCoin* pile = t.target->GetComponent<GiveCoin>();
      return !pile || !pile->Spots().out || !Shown(*pile);
    }
    case BotJob::Serve: {
      const Desk* d = t.target->GetComponent<Desk>();
      if (!d) return true;
      bool wants = false;
      p.ForEachCarried([&](AllGoodsKind kind) { wants = wants || d->Wants(kind) > 0; });
      return !wants;
    }
    case BotJob::Feed: {
      bool done = true;
      ForEachConsumer(v, [&](AllGoodsKind kind, bool room, int, int, const pm::Vector3&, const pm::Node& station) {
        if (&station == t.target.get() && room && p.Carried(kind) > 0) done = false;
      });
      return done;
    }
    case BotJob::TakeDishes: {
      const Machine* m = t.target->GetComponent<Machine>();
      if (!m || !p.HasRoom()) return true;
      if (p.Carried(m->outKind) >= v.Wanted(m->outKind)) return true;
      // Waiting for a dish still cooking is worth it; an idle machine gives nothing more.
      return !m->canTakeGood() && m->Cooking() == 0 && m->RawCount() == 0;
    }
    case BotJob::Harvest: {
      const FarmItem* item = t.target->GetComponent<FarmItem>();
      return !item || !item->isReady || !Shown(*item) || !p.HasRoom();
    }
    case BotJob::TakeFromTruck: {
      const Truck* truck = t.target->GetComponent<Truck>();
      return !truck || truck->StackCount() == 0 || !p.HasRoom() || !Needed(v, truck->outKind);
    }
    case BotJob::TakeMilk: {
      const auto* cows = dynamic_cast<const FarmForCow*>(t.target->GetComponent<Farm>());
      return !cows || !cows->canTakeGood() || !p.HasRoom() || !Needed(v, cows->OutKind);
    }
    // Down to the unwanted dishes and the goods with nowhere to go, whatever lies on them.
    case BotJob::Throw: return p.HasRoom() && !CarriesUnwanted(v) && !CarriesUseless(v) && !CarriesStuck(v);
    case BotJob::Wait: return false;
  }
  return true;
}

}  // namespace panmire
