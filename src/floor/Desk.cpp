/*
 * Runs a dining desk as a three-state loop stepped by FixedUpdate. In none a party is taken from
 * allOrder into nowDeal and walked to its seats; PlaceOrder then fills its order lines and bill
 * and moves on to eatting. There GiveGoods brings dishes into allGood from outside, and
 * ServeAndEat hands them out until nothing is left to serve or eat. FinishParty lays the bill as
 * coins and waits in takeMoney for TakeMoney, whose coin burst ends in Settle, which returns the
 * desk to none. nowDeal must outlive the meal, since TakeMoney reads the bill from it.
 */
#include "floor/Desk.h"

#include <algorithm>
#include <cmath>

#include "core/AudioManager.h"
#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "core/Goods.h"
#include "floor/CoinBurst.h"
#include "floor/CustomerQueue.h"
#include "floor/DeskHeadUI.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "floor/NPC.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"

namespace {

constexpr int kRecordedMachines = 3;
constexpr float kDishJump = 3.0f;

void Invoke(GameSet::Action GameSet::*slot) {
  GameSet& g = GameSet::Instance();
  if (g.*slot) (g.*slot)();
}

float TakeTime() {
  GameSet* g = GameSet::Existing();
  return g && g->matter ? g->matter->takeTime : 0.15f;
}

Map* CurrentMap() {
  GameManagerHooks* door = GameManagerHooks::Current();
  return door ? door->nowMap.get() : nullptr;
}

// The saved record of the map's machine at position 0-2; null beyond or
// without a record.
const MapData* MachineRecord(const Map& map, int i) {
  auto& levels = GameSet::Instance().userData.allMapLevelData;
  if (map.mapIndex < 0 || map.mapIndex >= static_cast<int>(levels.size())) return nullptr;
  const MapLevelData& L = levels[static_cast<size_t>(map.mapIndex)];
  switch (i) {
    case 0: return &L.machine1;
    case 1: return &L.machine2;
    case 2: return &L.machine3;
    default: return nullptr;
  }
}

// A kind without goods data sells for 0: its dishes are ordered and served but add nothing to the
// bill.
int SellNum(AllGoodsKind kind) {
  GameSet& g = GameSet::Instance();
  const AllGoods* goods = g.matter ? g.matter->CheckGood(kind) : nullptr;
  return goods ? goods->sellNum : 0;
}

// Drops handles of objects that are gone.
template <class T>
void Prune(std::vector<pm::Handle<T>>& list) {
  std::erase_if(list, [](const pm::Handle<T>& h) { return !h; });
}

}  // namespace

void Desk::Deserialize(pm::PrefabReader& r) {
  // Seats are two parallel lists: where each customer sits, and its eating spot.
  r.NodeRefList("SitPos", sitPos_);
  r.NodeRefList("EatPos", eatPos_);
  // Awake pairs the lists by index: a seat past the end of EatPos gets an empty eating spot, and
  // surplus eating spots are dropped.
  if (r.Size("SitPos") != r.Size("EatPos")) r.Error("SitPos and EatPos must list the same number of seats");
  r.NodeRef("FoodNode", FoodNode);
  r.NodeRef("UINode", UINode);
  r.Ref("eff", eff);
  r.Get("isVIPDesk", isVIPDesk);
  r.NodeRef("AIPos", AIPos);
}

// ---------------------------------------------------------------- scene start

void Desk::Awake() {
  if (sitPos_.empty()) return;
  allSitEatPos.clear();
  for (size_t i = 0; i < sitPos_.size(); ++i)
    allSitEatPos.push_back({sitPos_[i], i < eatPos_.size() ? eatPos_[i] : pm::Handle<pm::Node>()});
}

void Desk::Start() {
  state = DeskState::none;
  nowDeal = nullptr;
  // The VIP desk starts with an empty queue; its first customer is made through CallNextParty once
  // VipTimer has counted down.
  if (!isVIPDesk) SetOrder();
  MakeHeadUI();
}

void Desk::MakeHeadUI() {
  GameManagerHooks* door = GameManagerHooks::Current();
  GameSet& g = GameSet::Instance();
  if (!door || !door->DeskHeadUI || !g.matter) return;
  pm::Node* made = g.matter->deskHeadUI.Instantiate(door->DeskHeadUI.get());
  DeskHeadUI* bubble = made ? made->GetComponent<DeskHeadUI>() : nullptr;
  if (!bubble) {
    pm::Log::Error("Desk: the order bubble template \"", g.matter->deskHeadUI.path, "\" has no DeskHeadUI");
    return;
  }
  bubble->SetState(this);
  headUI = pm::Handle<DeskHeadUI>::From(bubble);
}

// The bubble was made under the node held by GameManagerHooks, not under the desk, so it does not
// go with the desk by itself.
void Desk::OnDestroy() {
  if (DeskHeadUI* bubble = headUI.get()) pm::Destroy(bubble->node());
}

void Desk::RefreshHeadUI() {
  if (DeskHeadUI* bubble = headUI.get()) bubble->SetUIState();
}

// ---------------------------------------------------------------- parties

void Desk::SetOrder() {
  GameSet& g = GameSet::Instance();
  Map* map = CurrentMap();
  if (!g.matter || !map || !map->NPCNode || allSitEatPos.empty()) return;
  // Parties wait one behind the other in the desk's line.
  int place = 0;
  // Places count people, not parties: with a party of two waiting, the next one starts at place 2.
  for (const auto& waiting : allOrder) place += static_cast<int>(waiting->allNPC.size());
  if (isVIPDesk) {
    if (auto party = MakeParty(1, true, *map, place)) allOrder.push_back(std::move(party));
    return;
  }
  const auto& maps = g.matter->allMap;
  int level = std::clamp(g.userData.NowLevel, 0, static_cast<int>(maps.size()) - 1);
  int maxNpc = maps.empty() ? 2 : maps[static_cast<size_t>(level)].MaxNPC;
  // Bounded: a party whose customers cannot be made is not queued.
  for (int tries = kQueueLength; tries > 0 && static_cast<int>(allOrder.size()) < kQueueLength; --tries) {
    // The upper bound is exclusive, so a MaxNPC of 3 gives parties of one or two. Until Teach_8 is
    // set, each party is a single customer.
    int n = pm::Random::Range(1, maxNpc);
    if (!g.userData.teachData.Teach_8) n = 1;
    if (auto party = MakeParty(n, false, *map, place)) {
      place += static_cast<int>(party->allNPC.size());
      allOrder.push_back(std::move(party));
    }
  }
}

std::shared_ptr<PartNPCData> Desk::MakeParty(int customers, bool vip, Map& map, int place) {
  const Matter& m = *GameSet::Instance().matter;
  const std::vector<PrefabRef>& models = vip ? m.VIPNpc : m.npc;
  if (models.empty()) return nullptr;
  // Customer j gets entry j of this list, so the members of a party take different entries. The
  // VIP takes the first seat in scene order.
  std::vector<DeskSitEatPos> seats = vip ? allSitEatPos : GameSet::RandomSortList(allSitEatPos);
  // More customers than seats would wait for a seat for ever.
  customers = std::min(customers, static_cast<int>(seats.size()));
  auto party = std::make_shared<PartNPCData>();
  for (int j = 0; j < customers; ++j) {
    const PrefabRef& model = models[static_cast<size_t>(pm::Random::Range(0, static_cast<int>(models.size())))];
    // The place moves on only for a customer that was made, so a failed one leaves no gap in the
    // line.
    if (NPC* npc = MakeCustomer(model, map, seats[static_cast<size_t>(j)], place)) {
      party->allNPC.push_back(pm::Handle<NPC>::From(npc));
      ++place;
    }
  }
  if (party->allNPC.empty()) return nullptr;
  return party;
}

void Desk::QueueLine(const Map& map, int& line, int& lines) const {
  // The lines stand in the order of their desks across the floor, so each
  // party walks in on its own side of the entrance.
  const pm::Node* spawn = map.NPCNode.get();
  auto across = [spawn](const Desk& d) { return spawn->InverseTransformPoint(d.node()->position()).x; };
  const float mine = across(*this);
  line = 0;
  lines = 0;
  auto count = [&](const Desk* d) {
    if (!d) return;
    ++lines;
    if (d != this && across(*d) < mine) ++line;
  };
  for (const auto& d : map.desks) count(d.get());
  count(map.VIPDesk.get());
}

NPC* Desk::MakeCustomer(const PrefabRef& model, Map& map, const DeskSitEatPos& seat, int place) {
  pm::Node* n = model.Instantiate(map.NPCNode.get());
  NPC* npc = n ? n->GetComponent<NPC>() : nullptr;
  if (!npc) {
    pm::Log::Error("Desk: the customer template \"", model.path, "\" has no NPC");
    if (n) pm::Destroy(n);
    return nullptr;
  }
  // The offsets are drawn as the spots once were, so the seed still decides
  // everything else the same way.
  float x = pm::Random::Range(-kSpawnHalfWidth, kSpawnHalfWidth);
  float z = pm::Random::Range(-kSpawnHalfDepth, kSpawnHalfDepth);
  float yaw = static_cast<float>(pm::Random::Range(0, 360));
  int line = 0, lines = 1;
  QueueLine(map, line, lines);
  n->SetLocalPosition(CustomerQueue::Spot(line, lines, place, x / kSpawnHalfWidth, z / kSpawnHalfDepth));
  // The yaw draw of 0..359 is mapped to about -1..1 and then to degrees: 270 gives 0.5, a turn of
  // 5 degrees.
  n->SetLocalRotation(pm::Quat::Euler(0, std::round(CustomerQueue::Facing(yaw / 180.0f - 1.0f)), 0));
  npc->posData = seat;
  return npc;
}

// The result bounds PlaceOrder's draw from above, while the party size bounds it from below: at
// level 0, with Teach_8 set, a pair orders 2 or 3 of each dish.
int Desk::DealGoodMaxNeed(AllGoodsKind) const {
  GameSet& g = GameSet::Instance();
  if (!g.userData.teachData.Teach_8) return 1;
  switch (g.userData.NowLevel) {
    case 0: return 4;
    case 1:
    case 2: return 8;
    case 3: return 9;
    default: return 10;
  }
}

// ---------------------------------------------------------------- fixed step

void Desk::FixedUpdate() {
  if (isVIPDesk) VipTimer(pm::Time::fixedDeltaTime());
  switch (state) {
    case DeskState::none:
      // The flag stays up while the released customer walks in; PlaceOrder clears it.
      if (isVIPDesk && !canAddNPC) break;
      if (!nowDeal)
        CallNextParty();
      else
        WalkToSeats();
      break;
    case DeskState::eatting: ServeAndEat(); break;
    case DeskState::takeMoney: break;
  }
  // Runs in every state, because a party may still be walking out while its bill lies on the table
  // or the next party comes in.
  SendAway();
}

void Desk::VipTimer(float dt) {
  if (AddNPCTimer > 0) AddNPCTimer -= dt;
  // canSetAddNPC limits this to one release per wait: the timer stays at or below zero afterwards,
  // and without the flag canAddNPC would be raised again on each step. Settle arms both anew.
  if (AddNPCTimer <= 0 && canSetAddNPC) {
    canAddNPC = true;
    canSetAddNPC = false;
  }
}

void Desk::CallNextParty() {
  // The refill takes this step; the new party is called on the next one.
  if (allOrder.empty()) {
    SetOrder();
    return;
  }
  nowDeal = std::move(allOrder.front());
  allOrder.erase(allOrder.begin());
  // The parties still waiting step up into the places it leaves, so the
  // next newcomers queue behind them rather than on top of them.
  const float step = static_cast<float>(nowDeal->allNPC.size()) * CustomerQueue::kPlaceGap;
  // Positive z leads to the entrance: when a party of two leaves, the rest move up by 2 * 0.7 =
  // 1.4 units.
  for (const auto& party : allOrder)
    for (const auto& h : party->allNPC)
      if (NPC* c = h.get())
        pm::DOLocalMove(c->node(), c->node()->localPosition() + pm::Vector3(0, 0, step), kStepUpTime);
}

void Desk::WalkToSeats() {
  bool seated = true;
  for (const auto& h : nowDeal->allNPC) {
    NPC* c = h.get();
    // A customer that is gone does not hold the party up.
    if (!c) continue;
    pm::Node* seat = c->posData.SitPos.get();
    // A customer without a seat node sits down where it is, as otherwise the party could not
    // order. TakeSeat is repeated on each step while others of the party still walk.
    if (!seat || c->FlatDistanceTo(seat->position()) <= kSeatedWithin) {
      c->TakeSeat();
    } else {
      c->WalkTo(seat->position());
      seated = false;
    }
  }
  if (seated) PlaceOrder();
}

void Desk::PlaceOrder() {
  PartNPCData& party = *nowDeal;
  party.allOrder.clear();
  party.payNum = 0;
  int customers = static_cast<int>(party.allNPC.size());
  if (Map* map = CurrentMap())
    for (int i = 0; i < kRecordedMachines; ++i) {
      Machine* machine = map->MachineAt(i);
      const MapData* record = MachineRecord(*map, i);
      if (!machine || !record || !record->isUnlock) continue;
      int limit = isVIPDesk ? kVipOrderLimit : DealGoodMaxNeed(machine->outKind);
      // With one customer and a limit of 5 the VIP desk draws 1 to 4, which doubles to 2, 4, 6 or
      // 8.
      int num = pm::Random::Range(customers, limit);
      if (isVIPDesk) num *= 2;
      party.allOrder.push_back({machine->outKind, num});
      // The bill is fixed from the ordered counts, so GiveGoods striking dishes off later does not
      // lower it.
      party.payNum += num * SellNum(machine->outKind);
    }
  RefreshHeadUI();
  state = DeskState::eatting;
  if (isVIPDesk) canAddNPC = false;
}

void Desk::ServeAndEat() {
  PartNPCData& party = *nowDeal;
  Prune(allGood);
  size_t count = party.allNPC.size();
  if (!allGood.empty() && count > 0) {
    // The dish waits for this customer even when others are free.
    NPC* next = party.allNPC[static_cast<size_t>(eatIndex) % count].get();
    if (!next) {
      // A customer that is gone is passed over, so its turn does not hold the dishes back.
      ++eatIndex;
    } else if (!next->IsEating()) {
      pm::Handle<Goods> dish = allGood.front();
      allGood.erase(allGood.begin());
      allEattingGood.push_back(dish);
      SetAllGoodPos();
      // The callback may run after the desk or the dish is gone, so it holds handles and tests
      // both. The dish leaves the list before the layout is redone, which closes the gap in the
      // stack.
      next->GiveGoods(dish.get(), [me = pm::Handle<Desk>::From(this), dish] {
        Desk* desk = me.get();
        if (!desk) return;
        std::erase(desk->allEattingGood, dish);
        if (Goods* g = dish.get()) pm::Destroy(g->node());
        desk->SetAllGoodPos();
      });
      ++eatIndex;
    }
  }
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Node* avatar = door ? door->PlayerNode() : nullptr;
  bool eating = false;
  for (const auto& h : party.allNPC) {
    NPC* c = h.get();
    if (!c) continue;
    if (c->IsEating()) {
      eating = true;
      c->SetTrueRotation();
    } else if (avatar) {
      c->TurnTowards(avatar->position());
    }
  }
  // All three are needed: someone may still be eating the last dish after the order is complete,
  // and served dishes may wait while nobody eats.
  if (!eating && allGood.empty() && party.allOrder.empty()) FinishParty();
}

void Desk::FinishParty() {
  PartNPCData& party = *nowDeal;
  for (const auto& c : party.allNPC)
    if (c) needKill.push_back(c);
  // The boost counts when the last dish is eaten, not when the order was placed.
  GameManagerHooks* door = GameManagerHooks::Current();
  // The factors multiply: a VIP bill of 10 with the boost on becomes 10 * 2 * 3 = 60.
  if (door && door->isDoubleCoin) party.payNum *= 2;
  if (isVIPDesk) party.payNum *= kVipFactor;
  if (party.payNum > 0) {
    AddCoin(party.payNum);
    state = DeskState::takeMoney;
    return;
  }
  // Nothing was ordered (no machine open), so there is nothing to collect:
  // the next party may come.
  nowDeal = nullptr;
  Settle(0);
}

void Desk::SendAway() {
  if (needKill.empty()) return;
  Map* map = CurrentMap();
  pm::Node* exit = map ? map->KillNode.get() : nullptr;
  pm::Vector3 to = exit ? exit->position() : pm::Vector3(0.0f);
  for (size_t i = 0; i < needKill.size();) {
    NPC* c = needKill[i].get();
    // Without an exit there is nowhere to walk: the customer just goes.
    if (c && exit && c->FlatDistanceTo(to) > kGoneWithin) {
      c->WalkTo(to);
      ++i;
      continue;
    }
    if (c) pm::Destroy(c->node());
    // The following entry moves into index i, so i is not advanced after an erase.
    needKill.erase(needKill.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// ---------------------------------------------------------------- dishes

void Desk::GiveGoods(Goods* target) {
  Invoke(&GameSet::Teach_8_Call);
  if (!target) return;
  pm::Node* n = target->node();
  // The jump's target is in the table's space, so the dish gets its new parent before the tweens
  // start.
  n->SetParent(FoodNode ? FoodNode.get() : node(), true);
  // Counted before the dish is added: the first lands at height 0, a second at 0.7. SetAllGoodPos
  // sets the final spacing when the jump ends.
  pm::Vector3 at(0, kServedSpacing * static_cast<float>(allGood.size()), 0);
  float t = TakeTime();
  pm::DOLocalRotate(n, pm::Vector3(0.0f), t);
  allGood.push_back(pm::Handle<Goods>::From(target));
  if (nowDeal) {
    auto& lines = nowDeal->allOrder;
    auto line = std::find_if(lines.begin(), lines.end(), [&](const OrderData& o) { return o.kind == target->kind; });
    if (line != lines.end()) {
      // A finished line is removed rather than left at 0, because ServeAndEat takes an empty list
      // to mean that everything is served.
      if (--line->num <= 0) lines.erase(line);
      RefreshHeadUI();
    }
  }
  pm::DOLocalJump(n, at, kDishJump, 1, t).OnComplete([me = pm::Handle<Desk>::From(this)] {
    if (Desk* d = me.get()) d->SetAllGoodPos();
  });
}

// One counter runs through both lists: with one dish being eaten and two waiting, the heights are
// 0, 0.5 and 1. Pruning comes first because the loop follows each handle without testing it.
void Desk::SetAllGoodPos() {
  Prune(allEattingGood);
  Prune(allGood);
  float i = 0;
  for (auto* list : {&allEattingGood, &allGood})
    for (const auto& h : *list) {
      pm::Node* n = h->node();
      n->SetLocalPosition({0, kDishSpacing * i, 0});
      n->SetLocalRotation(pm::Quat::Identity());
      ++i;
    }
}

// ---------------------------------------------------------------- the bill

void Desk::AddCoin(int coinNum) {
  Invoke(&GameSet::Teach_8_2_Call);
  if (pm::ParticleSystem* e = eff.get()) e->Play();
  pm::Node* table = FoodNode ? FoodNode.get() : node();
  for (const auto& child : table->children()) pm::Destroy(child.get());
  allGood.clear();
  allEattingGood.clear();
  allCoin.clear();
  GameSet& g = GameSet::Instance();
  if (!g.matter) return;
  for (int i = 0; i < coinNum; ++i) {
    pm::Node* coin = g.matter->coinRG.Instantiate(table);
    // Fewer coins do not shrink the bill: TakeMoney credits payNum, not the number of coins.
    if (!coin) return;
    coin->SetLocalPosition({0, kCoinSpacing * static_cast<float>(i), 0});
    // Touching any coin of the bill collects it.
    coin->tag = "Coin";
    auto pick = std::make_shared<pm::SphereCollider>();
    pick->isTrigger = true;
    pick->radius = kCoinPickRadius;
    coin->AddComponentShared(std::move(pick));
    allCoin.push_back(coin->handle());
  }
}

void Desk::TakeMoney() {
  // nowDeal is dropped at the first touch, so touching more coins of the same bill does nothing.
  if (!nowDeal) return;
  Invoke(&GameSet::Teach_9_Call);
  int bill = nowDeal->payNum;
  nowDeal = nullptr;
  AudioManager::Play(&Matter::takeCoinAudio);
  GameSet::Instance().Shake(AllShake::lit);
  // The state stays takeMoney until the completion runs, so no new party is called while the coins
  // fly. If the desk is gone by then, the bill is credited directly.
  CoinBurst::Run(allCoin, [me = pm::Handle<Desk>::From(this), bill] {
    if (Desk* d = me.get())
      d->Settle(bill);
    else
      GameSet::Instance().userData.Add_Coin(bill);
  });
}

// Gets the bill from TakeMoney's completion, or 0 from FinishParty. An ordinary desk refills its
// queue at once, while the VIP desk starts another wait of 120 seconds.
void Desk::Settle(int credit) {
  GameSet::Instance().userData.Add_Coin(credit);
  if (isVIPDesk) {
    canSetAddNPC = true;
    AddNPCTimer = kVipWait;
  } else {
    SetOrder();
  }
  state = DeskState::none;
  allCoin.clear();
}

// The span looks into the party's own list, so it must not be kept: GiveGoods erases lines and
// TakeMoney drops the party.
std::span<const OrderData> Desk::Wanted() const {
  if (!nowDeal) return {};
  return nowDeal->allOrder;
}

// Sums over the lines, since two machines making the same kind give two lines.
int Desk::Wants(AllGoodsKind kind) const {
  int n = 0;
  for (const OrderData& line : Wanted())
    if (line.kind == kind) n += line.num;
  return n;
}

HandOver Desk::Spots() const {
  pm::Vector3 at = AIPos ? AIPos->position() : node()->position();
  return {at, at};
}

bool Desk::CheckWhoCoin(pm::Node* coin) {
  // Null is turned away first, because it would equal what the handle of a destroyed coin gives.
  if (!coin) return false;
  return std::any_of(allCoin.begin(), allCoin.end(), [coin](const pm::Handle<pm::Node>& c) { return c.get() == coin; });
}
