/*
 * Takes a snapshot of the game for the bot: Now copies plain values and raw pointers out of the
 * game's managers, and the visitors then walk the stations of the map it found. The pointers hold
 * nothing alive, so a view is meant for the frame it was taken in. Pickups and RevealSequence cope
 * with missing data, while the other map readers use map_ unchecked and need a view that has a
 * map.
 */
#include "headless/autoplay/BotView.h"

#include "characters/Player.h"
#include "core/GameSet.h"
#include "core/PopUpPanel.h"
#include "farms/Farm.h"
#include "floor/CoinPiles.h"
#include "floor/Desk.h"
#include "floor/GiveCoin.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "floor/NoADSeller.h"
#include "floor/Truck.h"
#include "floor/Waiter.h"
#include "floor/Worker.h"
#include "game/GameManager.h"
#include "meta/BoostOfferUI.h"
#include "meta/BoostPickups.h"
#include "meta/TeachManager.h"
#include "platform/engine/Node.h"
#include "publisher/OrvoAdManager.h"

namespace panmire {

namespace {

// A hidden button comes out as null, the same as no button, so the bot waits instead of pressing
// it.
const pm::Node* Pressable(const pm::Node* n) { return n && n->activeInHierarchy() ? n : nullptr; }

template <class T>
bool AnyHired(const std::vector<pm::Handle<T>>& staff) {
  for (const auto& h : staff)
    if (const T* s = h.get(); s && s->IsHired()) return true;
  return false;
}

}  // namespace

BotView BotView::Now() {
  BotView v;
  GameManager* gm = GameManager::Get();
  // Without a game manager the view goes back with its defaults, before anything else is read.
  if (!gm) return v;
  v.map_ = gm->nowMap.get();
  v.player_ = gm->player.get();
  v.cameraAway_ = !gm->lookPlayer;
  if (GameSet* g = GameSet::Existing()) {
    v.coins_ = g->userData.Coin;
    if (const TeachManager* teach = g->teachManager.get()) v.guide_ = teach->PlayerTargetPos.get();
  }
  const OrvoAdManager* ads = OrvoAdManager::Existing();
  v.advertShowing_ = ads && ads->showing();
  std::vector<PopUpPanel*> open = gm->OpenPanels();
  if (!open.empty()) {
    // The last panel in the list is taken as the one to answer; those before it get their turn
    // once it has closed.
    const PopUpPanel* top = open.back();
    v.panel_.node = top->node();
    // Only a boost offer fills the free and advert buttons; for other panels the close button is
    // the one way out.
    if (const auto* offer = dynamic_cast<const BoostOfferUI*>(top)) {
      v.panel_.free = Pressable(offer->freeNode.get());
      v.panel_.advert = Pressable(offer->adNode.get());
    }
    v.panel_.close = Pressable(top->closeBtn.get());
  } else if (const pm::Node* view = Pressable(gm->LuckRotateUI.get())) {
    // The node is set even while the close button is still hidden: Autoplay::Panels then keeps the
    // bot from walking and presses nothing until the button shows.
    v.panel_.node = view;
    v.panel_.close = Pressable(gm->CloseLuckNode.get());
  } else if (const NoADSeller* seller = v.map_ ? v.map_->noADSeller.get() : nullptr; seller && seller->isShowing) {
    // No thanks, as a player not buying would say (his buttons come once he has had his say).
    v.panel_.node = gm->NoADUI.get();
    v.panel_.close = Pressable(gm->NoADNoBtnNode.get());
  }
  v.pickups_ = gm->boostPickups.get();
  return v;
}

void BotView::Pickups(pm::FunctionRef<void(const char* kind, const pm::Node& at)> visit) const {
  if (!pickups_) return;
  for (const auto& p : pickups_->Pickups()) visit(p.kind, *p.node);
}

// Empty without a map or settings, or when mapIndex is outside the list; with three maps, 0 to 2
// pass. The span only points into the settings' data, so it must not outlive them.
std::span<const UnlockOneByOne> BotView::RevealSequence() const {
  const GameSet* g = GameSet::Existing();
  if (!map_ || !g || !g->matter || map_->mapIndex < 0 || map_->mapIndex >= static_cast<int>(g->matter->allMap.size()))
    return {};
  return g->matter->allMap[static_cast<size_t>(map_->mapIndex)].unlockConfig.config;
}

void BotView::Machines(pm::FunctionRef<void(const Machine&, int)> visit) const {
  // Empty places are skipped but keep their number: with place 1 empty, the visits get 0 and 2.
  // The index therefore still fits the map's own list.
  for (size_t i = 0; i < map_->machines.size(); ++i)
    if (const Machine* m = map_->machines[i].get()) visit(*m, static_cast<int>(i));
}

void BotView::Farms(pm::FunctionRef<void(const Farm&, int)> visit) const {
  for (size_t i = 0; i < map_->farms.size(); ++i)
    if (const Farm* f = map_->farms[i].get()) visit(*f, static_cast<int>(i));
}

// Desks that are not active are left out. The VIP desk comes last with index -1, as it has no
// place in the list, so the index must not be used on map_->desks unchecked.
void BotView::Desks(pm::FunctionRef<void(const Desk&, int)> visit) const {
  for (size_t i = 0; i < map_->desks.size(); ++i)
    if (const Desk* d = map_->desks[i].get(); d && d->isActiveAndEnabled()) visit(*d, static_cast<int>(i));
  if (const Desk* vip = map_->VIPDesk.get(); vip && vip->isActiveAndEnabled()) visit(*vip, -1);
}

void BotView::Piles(pm::FunctionRef<void(const GiveCoin&)> visit) const {
  for (const GiveCoin* pile : CoinPiles::Of(*map_->node()).piles()) visit(*pile);
}

void BotView::Pads(pm::FunctionRef<void(const MapPad&)> visit) const { map_->ForEachPad(visit); }

const Truck* BotView::truck() const {
  // An inactive truck is reported as none, so one null check is enough for callers.
  const Truck* t = map_->truck.get();
  return t && t->isActiveAndEnabled() ? t : nullptr;
}

int BotView::Wanted(AllGoodsKind kind) const { return map_->Wanted(kind); }

bool BotView::workerHired() const { return AnyHired(map_->workers); }
bool BotView::waiterHired() const { return AnyHired(map_->waiters); }

}  // namespace panmire
