/*
 * Places the scene's boost pick-ups from time to time and removes them once consumed. SetUp loads
 * the counts and draws the first waits; SpawnPickups then runs every step and hands on to the
 * three Deal methods, which run down a timer and let Spawn place a pick-up on a free spot. Spawn
 * clears the slot's can flag, so the slot rests until Consume destroys the pick-up, draws a new
 * wait and sets the flag again.
 */
#include "meta/BoostPickups.h"

#include <string_view>

#include "core/ExtendFun.h"
#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "core/MapLevelConfig.h"
#include "floor/Map.h"
#include "meta/TeachManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"

namespace {

Map* CurrentMap() {
  GameManagerHooks* door = GameManagerHooks::Current();
  return door ? door->nowMap.get() : nullptr;
}

}  // namespace

// Range leaves out its upper end, so the + 1 lets 59 come up.
float BoostPickups::NextWait() { return static_cast<float>(pm::Random::Range(kMinWait, kMaxWait + 1)); }

void BoostPickups::SetUp(const MapLevelConfig& config) {
  addCoinNum = config.addCoinNum;
  doubleCoinNum = config.doubleCoinNum;
  moreTakeNum = config.moreTakeNum;
  addCoinTimer = NextWait();
  doubleCoinTimer = NextWait();
  moreTakeTimer = NextWait();
  const UserData& u = GameSet::Instance().userData;
  // Keeps SpawnPickups working for the gift even when the map allows no pick-ups and all three
  // counts are 0.
  giftDue_ = u.NowLevel == 1 && u.canFreeAddCoin;
}

void BoostPickups::SpawnPickups(float dt) {
  // Nothing left to place in this scene: no work a step.
  if (addCoinNum <= 0 && doubleCoinNum <= 0 && moreTakeNum <= 0 && !giftDue_) return;
  GameSet& g = GameSet::Instance();
  // The flags of the step before (the scene controller works them out after the spawners).
  const GameManagerHooks* door = GameManagerHooks::Current();
  doubleRuns_ = door && door->isDoubleCoin;
  moreRuns_ = door && door->isMoreTake;
  if (g.userData.NowLevel == 1) {
    const auto& desk = g.nowLevelData().desk;
    // This returns before the Deal methods, so the timers stand still too while the desk is
    // closed.
    if (desk.size() < 2 || !desk[1]) return;
    if (g.userData.canFreeAddCoin && freeAddcoin) {
      // Keeps DealAddCoin from placing an ordinary coin pick-up during the delay; Consume sets the
      // flag again when the gift is taken.
      canAddCoin = false;
      freeAddcoin = false;
      giftDue_ = false;
      ExtendFun::DelayDoSecond(this, kFreeGiftDelay, [me = pm::Handle<BoostPickups>::From(this)] {
        if (BoostPickups* b = me.get()) b->PlaceFreeCoinGift();
      });
      // Just this step is skipped: freeAddcoin is now false, so the next one reaches the spawners.
      return;
    }
  }
  DealAddCoin(dt);
  DealDoubleCoin(dt);
  DealMoreTake(dt);
}

void BoostPickups::DealAddCoin(float dt) {
  // The step that brings the timer to 0 places nothing; the pick-up comes on the next step at the
  // earliest.
  if (addCoinTimer > 0) {
    addCoinTimer -= dt;
    return;
  }
  if (!canAddCoin) return;
  Map* m = CurrentMap();
  GameSet& g = GameSet::Instance();
  if (m && g.matter) Spawn(addCoinNum, canAddCoin, addCoinTimer, AddCoinNode, g.matter->addCoin, m->allCoinAddPos);
}

void BoostPickups::DealDoubleCoin(float dt) {
  // While a carry-more pick-up lies there or its boost runs, the countdown stops as well as the
  // placing, so the rest of the wait is still to come afterwards.
  const bool held = MoreTakeNode || moreRuns_;
  if (doubleCoinTimer > 0) {
    if (!held && !doubleRuns_) doubleCoinTimer -= dt;
    return;
  }
  if (!canDoubleCoin || held) return;
  Map* m = CurrentMap();
  GameSet& g = GameSet::Instance();
  if (!m || !g.matter) return;
  const PrefabRef* kinds[] = {&g.matter->eatSpeed, &g.matter->dealSpeed, &g.matter->doubleCoin};
  // With no count left Spawn merely closes the slot, so the first kind stands in and no random
  // number is drawn.
  const PrefabRef& what = *kinds[doubleCoinNum > 0 ? pm::Random::Range(0, 3) : 0];
  Spawn(doubleCoinNum, canDoubleCoin, doubleCoinTimer, DoubleCoinNode, what, m->allDoubleAddPos);
}

void BoostPickups::DealMoreTake(float dt) {
  // The mirror of DealDoubleCoin's test. As the double-coin spawner runs first in a step, it wins
  // when both are ready, and its new node holds this slot back.
  const bool held = DoubleCoinNode || doubleRuns_;
  if (moreTakeTimer > 0) {
    if (!held && !moreRuns_) moreTakeTimer -= dt;
    return;
  }
  if (!canMoreTake || held) return;
  Map* m = CurrentMap();
  GameSet& g = GameSet::Instance();
  if (m && g.matter)
    Spawn(moreTakeNum, canMoreTake, moreTakeTimer, MoreTakeNode, g.matter->moreTake, m->allMoreTakePos);
}

// The references are one slot's own members, so changes made here last into the next step.
void BoostPickups::Spawn(int& num, bool& can, float& timer, pm::Handle<pm::Node>& lying, const PrefabRef& what,
                         const std::vector<pm::Handle<pm::Node>>& spots) {
  if (num <= 0) {
    can = false;  // this scene's pick-ups of the slot are used up
    return;
  }
  pm::Node* n = Place(what, spots);
  if (!n) {
    timer = NextWait();  // every spot is taken: another try later
    return;
  }
  can = false;
  // Counted down once a pick-up really lies there; a failed try doesn't use up the scene's
  // allowance.
  --num;
  lying = n->handle();
}

bool BoostPickups::Taken(const pm::Node& spot) const {
  for (const pm::Handle<pm::Node>* h : {&AddCoinNode, &DoubleCoinNode, &MoreTakeNode})
    if (const pm::Node* n = h->get(); n && pm::Vec::Distance(n->position(), spot.position()) < kSpotRadius) return true;
  return false;
}

pm::Node* BoostPickups::Place(const PrefabRef& what, const std::vector<pm::Handle<pm::Node>>& spots) {
  Map* m = CurrentMap();
  // A spot holds one pick-up: spots that lists share are drawn from those still free.
  int free = 0;
  // Empty handles and taken spots add 0, so `free` is the number of spots to draw from.
  for (const auto& spot : spots) free += spot && !Taken(*spot);
  if (spots.empty()) pm::Log::Warning("BoostPickups: the map has no spot for \"", what.path, "\" (it never appears)");
  if (!m || free == 0) return nullptr;
  int pick = pm::Random::Range(0, free);
  for (const auto& spot : spots) {
    // `pick` goes down at free spots alone, because the tests before it end the condition early.
    // With A taken, B and C free and pick = 1, A is passed over, B lowers pick to 0 and C is used.
    if (!spot || Taken(*spot) || pick-- > 0) continue;
    pm::Node* n = what.Instantiate(m->node());
    if (n) n->SetPosition(spot->position());
    return n;
  }
  return nullptr;
}

void BoostPickups::PlaceFreeCoinGift() {
  Map* m = CurrentMap();
  GameSet& g = GameSet::Instance();
  if (!m || !g.matter) return;
  // Placed without Spawn, so the gift isn't taken off addCoinNum.
  pm::Node* gift = Place(g.matter->addCoin, m->allCoinAddPos);
  if (!gift) return;
  AddCoinNode = gift->handle();
  if (TeachManager* t = g.teachManager.get()) t->TakeFreeCoin();
}

pm::Handle<pm::Node>& BoostPickups::NodeOf(Slot slot) {
  switch (slot) {
    case Slot::AddCoin: return AddCoinNode;
    case Slot::DoubleCoin: return DoubleCoinNode;
    case Slot::MoreTake: break;
  }
  // MoreTake breaks out of the switch to here, so the method returns a reference on every path.
  return MoreTakeNode;
}

bool BoostPickups::Consume(Slot slot) {
  pm::Handle<pm::Node>& lying = NodeOf(slot);
  if (!lying) return false;
  pm::Destroy(lying.get());
  // The slot counts as empty from here on, so a second call for the same pick-up returns false and
  // leaves the new wait alone.
  lying = {};
  const float wait = NextWait();
  switch (slot) {
    case Slot::AddCoin:
      addCoinTimer = wait;
      canAddCoin = true;
      break;
    case Slot::DoubleCoin:
      doubleCoinTimer = wait;
      canDoubleCoin = true;
      break;
    case Slot::MoreTake:
      moreTakeTimer = wait;
      canMoreTake = true;
      break;
  }
  return true;
}

// Goes by the node's tag, since the double-coin slot's handle doesn't tell which of its three
// kinds was placed.
const char* BoostPickups::KindOf(const pm::Node& pickup) {
  static constexpr std::pair<std::string_view, const char*> kTags[] = {{"GiveMoney", "addCoin"},
                                                                       {"DoubleMoney", "doubleCoin"},
                                                                       {"EatSpeed", "eatSpeed"},
                                                                       {"DealSpeed", "dealSpeed"},
                                                                       {"MoreTake", "moreTake"}};
  for (const auto& [tag, kind] : kTags)
    if (pickup.tag == tag) return kind;
  return "unknown";
}

// The list is a member rebuilt on each call, so a reference from an earlier call shows the new
// contents. The node pointers are plain ones and shouldn't be kept.
const std::vector<BoostPickups::Pickup>& BoostPickups::Pickups() {
  pickups_.clear();
  for (pm::Handle<pm::Node>* h : {&AddCoinNode, &DoubleCoinNode, &MoreTakeNode})
    if (pm::Node* n = h->get()) pickups_.push_back({KindOf(*n), n});
  return pickups_;
}
