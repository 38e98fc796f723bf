// The tutorial's hints: the first steps on later maps, the one-off hints a
// map offers when the player can first afford something, the full-stack
// throw hint, the next-map hint and the chicken chain of the second map.
#include <algorithm>

#include "characters/Player.h"
#include "core/ExtendFun.h"
#include "core/GameManagerHooks.h"
#include "core/GameTerms.h"
#include "core/Goods.h"
#include "farms/FarmForChicken.h"
#include "farms/FarmItem.h"
#include "floor/Desk.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "floor/Unlock.h"
#include "meta/BoostPickups.h"
#include "meta/TeachManager.h"
#include "platform/engine/Node.h"
#include "publisher/PXNSDKManager.h"

namespace {

// Coins the player must be able to spend before BuyableTeach offers the matching hint. They are
// separate from the prices in the asset, so changing a price does not move them.
constexpr int kFarmHintCoins = 30;
constexpr int kDeskHintCoins = 20;
constexpr int kMachineHintCoins = 10;
constexpr int kStaffHintCoins = 20;
constexpr int kPlayerHintCoins = 20;
constexpr int kConsideredMachines = 3;

template <class T>
pm::Node* NodeOf(const std::vector<pm::Handle<T>>& list, size_t i) {
  // An index past the end gives null just like a dead handle, so callers can pass fixed indices
  // without checking the list's size.
  T* c = i < list.size() ? list[i].get() : nullptr;
  return c ? c->node() : nullptr;
}

bool Afford(int coins) { return GameSet::Instance().userData.Buyable_Coin(coins); }

bool DeskOpen(const MapLevelData& L, size_t i) { return i < L.desk.size() && L.desk[i]; }

// Clears a one-off hint's flag and says whether it could fire.
bool Offer(bool& canShow, bool ready) {
  // `ready` is tested before the flag is touched, so a call that comes too early does not use the
  // hint up.
  if (!ready || !canShow) return false;
  canShow = false;
  return true;
}

bool Holds(const std::vector<pm::Handle<Goods>>& stack, AllGoodsKind kind) {
  return std::any_of(stack.begin(), stack.end(), [kind](const pm::Handle<Goods>& g) { return g && g->kind == kind; });
}

// Whether some open station still has a use for the carried goods: an open
// machine among the map's first three that cooks a carried raw good and has
// room, or that made a carried dish (the dish goes to a desk), or a feed
// tray with room for a carried feed.
bool SomeoneTakes(const Map& map, const std::vector<pm::Handle<Goods>>& stack) {
  const MapLevelData& L = GameSet::Instance().nowLevelData();
  for (int i = 0; i < kConsideredMachines; ++i) {
    const Machine* m = map.MachineAt(i);
    const MapData* rec = L.MachineRecord(i);
    if (!m || !rec || !rec->isUnlock) continue;
    if (Holds(stack, m->outKind)) return true;
    if (m->canGiveGood() && Holds(stack, m->rawKind)) return true;
  }
  for (const auto& f : map.farms)
    if (auto* fed = dynamic_cast<FedFarm*>(f.get()); fed && fed->canGiveGood() && Holds(stack, fed->RawKind))
      return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------- first steps on later maps

void TeachManager::OnlyTakeCoin() {
  // First of up to three steps: coins, machine 1, desk 1. Each step points the marker and arms a
  // GameSet slot for its Done_ method. The first two Done_ methods clear their slot and go on to
  // the next step or, when the record shows it already done, end the hint and call ShowSome.
  Map* m = CurrentMap();
  Guide("OnlyTakeCoin", m ? StartingPile(*m) : nullptr, GameTerms::teach_1);
  Arm(&GameSet::Teach_1_Call, &TeachManager::Done_OnlyTakeCoin);
}

void TeachManager::Done_OnlyTakeCoin() {
  HideAll();
  Clear(&GameSet::Teach_1_Call);
  if (GameSet::Instance().nowLevelData().machine1.isUnlock) {
    EndHint();
    if (GameManagerHooks* door = GameManagerHooks::Current()) door->ShowSome();
  } else {
    OnlyUnlockMachine1();
  }
}

void TeachManager::OnlyUnlockMachine1() {
  Map* m = CurrentMap();
  Guide("OnlyUnlockMachine1", m ? NodeOf(m->machinesUnlock, 0) : nullptr, GameTerms::teach_2);
  Arm(&GameSet::Teach_2_Call, &TeachManager::Done_OnlyUnlockMachine1);
}

void TeachManager::Done_OnlyUnlockMachine1() {
  HideAll();
  Clear(&GameSet::Teach_2_Call);
  if (DeskOpen(GameSet::Instance().nowLevelData(), 0)) {
    EndHint();
    if (GameManagerHooks* door = GameManagerHooks::Current()) door->ShowSome();
  } else {
    OnlyUnlockDesk1();
  }
}

void TeachManager::OnlyUnlockDesk1() {
  Map* m = CurrentMap();
  Guide("OnlyUnlockDesk1", m ? NodeOf(m->desks, 0) : nullptr, GameTerms::teach_3);
  Arm(&GameSet::Teach_3_Call, &TeachManager::Done_OnlyUnlockDesk1);
}

void TeachManager::Done_OnlyUnlockDesk1() {
  // The slot stays armed: every later desk brings the pads back, until
  // another hint takes the slot over.
  HideAll();
  EndHint();
  if (GameManagerHooks* door = GameManagerHooks::Current()) door->ShowSome();
}

// ---------------------------------------------------------------- one-off hints

void TeachManager::BuyableTeach(Map& map) {
  GameSet& g = GameSet::Instance();
  const MapLevelData& L = g.nowLevelData();
  switch (g.userData.NowLevel) {
    case 0:
      if (!DeskOpen(L, 1) || !g.userData.teachData.Teach_10) return;
      if (L.farm1.level == 0) {
        if (Offer(map.canShowTeach1, Afford(kFarmHintCoins) && L.machine1.level == 1)) OnlyUndateFarm1();
      } else if (!DeskOpen(L, 2)) {
        if (Offer(map.canShowTeach2, Afford(kDeskHintCoins))) OnlyUnlockDesk3();
      } else {
        CheckThrow(map);
      }
      return;
    case 1:
      // The second machine brings back the pads the first steps hid,
      // whether or not its hint ran (it needs 10 coins at the right moment).
      if (L.machine2.isUnlock && !padsBack_) {
        padsBack_ = true;
        if (GameManagerHooks* door = GameManagerHooks::Current()) door->ShowSome();
      }
      if (!DeskOpen(L, 1)) return;
      if (!DeskOpen(L, 2)) {
        if (Offer(map.canShowTeach3, Afford(kDeskHintCoins))) OnlyUnlockDesk3();
      } else if (!L.machine2.isUnlock) {
        if (Offer(map.canShowTeach4, Afford(kMachineHintCoins))) OnlyUnlockMachine2();
      } else if (!L.worker.isUnlock) {
        if (Offer(map.canShowTeach5, g.userData.isDoneTeachChicken && Afford(kStaffHintCoins))) UnlockWorker();
      } else if (!L.waiter.isUnlock) {
        if (Offer(map.canShowTeach6, Afford(kStaffHintCoins))) UnlockWaiter();
      } else if (g.userData.PlayerData.level == 0) {
        if (Offer(map.canShowTeach7, Afford(kPlayerHintCoins))) UpgradePlayer();
      } else if (Offer(map.canShowTeach8, true)) {
        if (GameManagerHooks* door = GameManagerHooks::Current()) door->ShowSome();
      } else {
        CheckThrow(map);
      }
      return;
    default: CheckThrow(map);
  }
}

void TeachManager::OnlyUndateFarm1() {
  Map* m = CurrentMap();
  Farm* f = m ? m->FarmAt(0) : nullptr;
  // The pad is put on show first, since the marker is about to point at its TipNode.
  if (f) f->SetUpUIState(true);
  Guide("OnlyUndateFarm1", f ? f->TipNode.get() : nullptr, GameTerms::teach_upFarm_EN);
  Arm(&GameSet::Teach_UpFarm, &TeachManager::Done_UpFarm);
}

void TeachManager::Done_UpFarm() {
  HideAll();
  Clear(&GameSet::Teach_UpFarm);
  EndHint();
}

void TeachManager::OnlyUnlockDesk3() {
  Map* m = CurrentMap();
  Guide("OnlyUnlockDesk3", m ? NodeOf(m->desks, 2) : nullptr, GameTerms::teach_13);
  // Shares its slot with the desk 1 step, whose handler stays armed. Arming it here makes the next
  // desk end this hint instead of running that older handler.
  Arm(&GameSet::Teach_3_Call, &TeachManager::Done_UnlockDesk3);
}

void TeachManager::Done_UnlockDesk3() {
  HideAll();
  Clear(&GameSet::Teach_3_Call);
  EndHint();
}

void TeachManager::OnlyUnlockMachine2() {
  Map* m = CurrentMap();
  Guide("OnlyUnlockMachine2", m ? NodeOf(m->machinesUnlock, 1) : nullptr, GameTerms::teach_2);
  Arm(&GameSet::Teach_2_Call, &TeachManager::Done_UnlockMachine2);
}

void TeachManager::Done_UnlockMachine2() {
  HideAll();
  Clear(&GameSet::Teach_2_Call);
  EndHint();
  if (GameManagerHooks* door = GameManagerHooks::Current()) door->ShowSome();
  ExtendFun::DelayDoSecond(this, kChickenChainDelay, [me = pm::Handle<TeachManager>::From(this)] {
    if (TeachManager* t = me.get()) t->StartChickenChain();
  });
}

void TeachManager::UnlockWorker() {
  HideAll();
  Map* m = CurrentMap();
  Guide("UnlockWorker", m ? NodeOf(m->workersUnlock, 0) : nullptr, GameTerms::teach_17);
  // Unlock::Pay1 fires this slot with each coin paid into a worker pad, so the first coin ends the
  // hint even when the price is not yet reached. The waiter hint works the same way.
  Arm(&GameSet::Teach_UnlockWorker, &TeachManager::Done_UnlockWorker);
}

void TeachManager::Done_UnlockWorker() {
  HideAll();
  Clear(&GameSet::Teach_UnlockWorker);
  EndHint();
}

void TeachManager::UnlockWaiter() {
  HideAll();
  Map* m = CurrentMap();
  Guide("UnlockWaiter", m ? NodeOf(m->waitersUnlock, 0) : nullptr, GameTerms::teach_18);
  Arm(&GameSet::Teach_UnlockWaiter, &TeachManager::Done_UnlockWaiter);
}

void TeachManager::Done_UnlockWaiter() {
  HideAll();
  Clear(&GameSet::Teach_UnlockWaiter);
  EndHint();
}

void TeachManager::UpgradePlayer() {
  HideAll();
  Map* m = CurrentMap();
  Guide("UpgradePlayer", m ? m->allUI.get() : nullptr, GameTerms::teach_19);
  Arm(&GameSet::Teach_UpgradePlayer, &TeachManager::Done_UpgradePlayer);
}

void TeachManager::Done_UpgradePlayer() {
  HideAll();
  Clear(&GameSet::Teach_UpgradePlayer);
  EndHint();
  if (GameManagerHooks* door = GameManagerHooks::Current()) door->ShowSome();
}

void TeachManager::TakeFreeCoin() {
  HideAll();
  GameManagerHooks* door = GameManagerHooks::Current();
  BoostPickups* pickups = door ? door->boostPickups.get() : nullptr;
  Guide("TakeFreeCoin", pickups ? pickups->AddCoinNode.get() : nullptr, nullptr);
  Arm(&GameSet::Teach_TakeFreeCoin, &TeachManager::Done_TakeFreeCoin);
}

void TeachManager::Done_TakeFreeCoin() {
  HideAll();
  Clear(&GameSet::Teach_TakeFreeCoin);
  EndHint();
}

// A null running_ means no hint is up. The timer in ThrowGoods and the poll in
// Chicken_PointAtReady both read it, so a Done_ method that finishes a hint has to come through
// here.
void TeachManager::EndHint() { running_ = nullptr; }

// ---------------------------------------------------------------- throw and next map

void TeachManager::CheckThrow(Map& map) {
  GameSet& g = GameSet::Instance();
  if (Afford(map.nextLevelPad.Left())) {
    // No next map to point at on the last one.
    if (!map.HasNextLevel() || map.state) return;
    map.state = true;
    Guide("NextLevel", map.TipNodeNextLevel.get(), GameTerms::teach_12);
    if (g.userData.NowLevel == 0) PXNSDKManager::Instance().LogEvent("teach", "event", "Get_70_Coins");
    return;
  }
  if (map.state) {
    map.state = false;
    HideAll();
    EndHint();
  }
  GameManagerHooks* door = GameManagerHooks::Current();
  Player* p = door ? door->player.get() : nullptr;
  if (!p) return;
  if (p->HasRoom()) {
    map.canTeachThrow = true;
    return;
  }
  if (SomeoneTakes(map, p->takingGoods) || !map.canTeachThrow) return;
  map.canTeachThrow = false;
  ThrowGoods();
}

void TeachManager::ThrowGoods() {
  HideAll();
  Map* m = CurrentMap();
  Guide("ThrowGoods", m ? m->ThrowAllUI.get() : nullptr, GameTerms::teach_10);
  // No slot is armed for this hint, so the timer ends it whether or not anything was thrown.
  ExtendFun::DelayDoSecond(this, kThrowTipTime, [me = pm::Handle<TeachManager>::From(this)] {
    // Only the throw hint goes: a hint that came since stays.
    TeachManager* t = me.get();
    if (!t || !t->running_ || std::string_view(t->running_) != "ThrowGoods") return;
    t->HideAll();
    t->EndHint();
  });
}

// ---------------------------------------------------------------- the chicken chain

bool TeachManager::ChickenStations(FarmForChicken*& pen) const {
  Map* m = CurrentMap();
  pen = m ? dynamic_cast<FarmForChicken*>(m->FarmAt(1)) : nullptr;
  // The order of the tests matters: a pen proves that the map exists, and farm 0 is checked before
  // its goods are read. `pen` is written even when the result is false, so callers go by the
  // result.
  return pen && m->FarmAt(0) && NodeOf(m->FarmAt(0)->allGoods, 0) && m->MachineAt(1);
}

void TeachManager::StartChickenChain() {
  FarmForChicken* pen = nullptr;
  // A map without the grove, the pen and the fryer has no chain to show.
  if (!ChickenStations(pen)) return;
  // CurrentMap and farm 0 need no check here, because ChickenStations has just found both.
  Guide("ChickenChain", NodeOf(CurrentMap()->FarmAt(0)->allGoods, 0), GameTerms::teach_14);
  Arm(&GameSet::Teach_TakeOrange, &TeachManager::Chicken_TookOrange);
}

void TeachManager::Chicken_TookOrange() {
  FarmForChicken* pen = nullptr;
  // The hint stays up and its arrow moves on from the grove to the pen's rawNode.
  if (ChickenStations(pen)) SetArrowTarget(pen->rawNode.get());
  Arm(&GameSet::Teach_PutOnOrange, &TeachManager::Chicken_FedOrange);
  Clear(&GameSet::Teach_TakeOrange);
}

void TeachManager::Chicken_FedOrange() {
  HideAll();
  Clear(&GameSet::Teach_PutOnOrange);
  // Nothing is pointed at while the chain waits for this slot to fire.
  Arm(&GameSet::Teach_CheckenReady, &TeachManager::Chicken_Ate);
}

void TeachManager::Chicken_Ate() {
  HideAll();
  Clear(&GameSet::Teach_CheckenReady);
  ExtendFun::DelayDoSecond(this, kChickenReadyDelay, [me = pm::Handle<TeachManager>::From(this)] {
    TeachManager* t = me.get();
    if (!t) return;
    t->Arm(&GameSet::Teach_TakeChicken, &TeachManager::Chicken_Took);
    // Has to be set before the first look, which returns at once while it is false.
    t->chickenWaiting_ = true;
    t->Chicken_PointAtReady();
  });
}

// Points at the first chicken ready to be taken. When none is (the avatar
// or a worker took it first), the pen is the target and the chain looks
// again every half second, so the marker always stands on a chicken that
// can be taken; taking any chicken goes on with the chain.
void TeachManager::Chicken_PointAtReady() {
  if (!chickenWaiting_) return;
  FarmForChicken* pen = nullptr;
  if (!ChickenStations(pen)) {
    chickenWaiting_ = false;
    return;
  }
  pm::Node* ready = nullptr;
  for (const auto& item : pen->allGoods)
    if (FarmItem* f = item.get(); f && f->isReady && f->node()->activeInHierarchy()) {
      ready = f->node();
      break;
    }
  // The marker is set again only when its target changes or no hint is up, so a poll that finds
  // the same chicken leaves it alone.
  if (PlayerTargetPos.get() != (ready ? ready : pen->node()) || !running_)
    Guide("ChickenChain", ready ? ready : pen->node(), GameTerms::teach_15);
  // Each look schedules the next one; the loop ends when chickenWaiting_ is false, a station is
  // missing or the manager is gone.
  ExtendFun::DelayDoSecond(this, kChickenWatchPeriod, [me = pm::Handle<TeachManager>::From(this)] {
    if (TeachManager* t = me.get()) t->Chicken_PointAtReady();
  });
}

void TeachManager::Chicken_Took() {
  // Lowered first, so a look still scheduled ends without pulling the marker from the fryer back
  // to the pen.
  chickenWaiting_ = false;
  HideAll();
  Clear(&GameSet::Teach_TakeChicken);
  Map* m = CurrentMap();
  Machine* fryer = m ? m->MachineAt(1) : nullptr;
  Guide("ChickenChain", MachineIn(fryer), GameTerms::teach_16);
  Arm(&GameSet::Teach_PutOnChicken, &TeachManager::Chicken_Cooked);
}

void TeachManager::Chicken_Cooked() {
  HideAll();
  GameSet& g = GameSet::Instance();
  // Opens the worker rung in BuyableTeach. It is saved at once, so the finished chain is kept for
  // the next session.
  g.userData.isDoneTeachChicken = true;
  g.SaveUserData();
  Clear(&GameSet::Teach_PutOnChicken);
  EndHint();
}
