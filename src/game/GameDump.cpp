#include "game/GameDump.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "characters/Player.h"
#include "core/Goods.h"
#include "core/PopUpPanel.h"
#include "core/ToastUI.h"
#include "farms/FarmForCow.h"
#include "floor/CoinPiles.h"
#include "floor/Desk.h"
#include "floor/GiveCoin.h"
#include "floor/LuckRotate.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "floor/MapPad.h"
#include "floor/NoADSeller.h"
#include "floor/TriggerZone.h"
#include "floor/Truck.h"
#include "floor/Unlock.h"
#include "floor/Waiter.h"
#include "floor/Worker.h"
#include "game/GameManager.h"
#include "game/HudMenu.h"
#include "game/ScreenDump.h"
#include "meta/BoostPickups.h"
#include "meta/LuckWheel.h"
#include "meta/TeachManager.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSingleton.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"
#include "publisher/FirebaseTool.h"
#include "publisher/TestStoreSheet.h"

namespace {

using nlohmann::json;

json Pos(const pm::Vector3& p) { return json::array({p.x, p.y, p.z}); }

bool Visible(const pm::Node* n) { return n && n->activeInHierarchy(); }

template <class T>
size_t Live(const std::vector<pm::Handle<T>>& list) {
  return static_cast<size_t>(std::count_if(list.begin(), list.end(), [](const pm::Handle<T>& h) { return bool(h); }));
}

json Kinds(const std::vector<pm::Handle<Goods>>& stack) {
  json out = json::array();
  for (const auto& item : stack)
    if (const Goods* g = item.get()) out.push_back(EnumName(g->kind));
  return out;
}

json PlayerDump(const Player& p) {
  return {{"pos", Pos(p.node()->position())},
          {"stack", Kinds(p.takingGoods)},
          {"level", GameSet::Instance().userData.PlayerData.level},
          {"canMove", p.canMove}};
}

json Point(const std::optional<pm::Vector3>& p) { return p ? Pos(*p) : json(nullptr); }

// Where a carrier stands to hand over at a station: "in" to give to it, "out"
// to take from it, each a floor point inside the volume that serves it, or
// null ("walk @machines/0/in" goes there).
json Spots(const HandOver& h) { return {{"in", Point(h.in)}, {"out", Point(h.out)}}; }

// Every pad of the map as the map lists them, the bin included ("left" null);
// a pad is given to (coins, the bin's goods) where it says "in".
json PadsDump(const Map& m) {
  json pads = json::array();
  m.ForEachPad([&](const MapPad& p) {
    int left = p.Left();
    pads.push_back({{"tag", TriggerZones::Name(p.zone)},
                    {"kind", p.kind.empty() ? json(nullptr) : json(p.kind)},
                    {"index", p.index ? json(*p.index) : json(nullptr)},
                    {"visible", p.Open()},
                    {"left", left >= 0 ? json(left) : json(nullptr)},
                    {"pos", Pos(p.node->position())},
                    {"spots", Spots(HandOver{p.in, std::nullopt})}});
  });
  return pads;
}

json Machines(const Map& m) {
  json out = json::array();
  for (size_t i = 0; i < m.machines.size(); ++i)
    if (const Machine* mc = m.machines[i].get()) {
      const MapData* r = mc->Record();
      out.push_back({{"index", static_cast<int>(i)},
                     {"kind", EnumName(mc->machineKind)},
                     {"visible", Visible(mc->node())},
                     {"level", r ? json(r->level) : json(nullptr)},
                     {"raw", mc->rawGoods.size()},
                     {"out", mc->outGoods.size()},
                     {"dealing", mc->dealing},
                     {"pos", Pos(mc->node()->position())},
                     {"spots", Spots(mc->Spots())}});
    }
  return out;
}

// Every farm: level, producers ready, feed in the tray (0 without one) and
// milk waiting (cow pastures).
json Farms(const Map& m) {
  json farms = json::array();
  for (size_t i = 0; i < m.farms.size(); ++i) {
    const Farm* f = m.farms[i].get();
    if (!f) continue;
    const auto* fed = dynamic_cast<const FedFarm*>(f);
    json e = {{"index", i},
              {"kind", EnumName(f->farmKind)},
              {"level", f->Level()},
              {"ready", f->ReadyCount()},
              {"tray", fed ? fed->rawGoods.size() : 0}};
    if (const auto* cows = dynamic_cast<const FarmForCow*>(f)) e["milk"] = cows->outGoods.size();
    e["pos"] = Pos(f->node()->position());
    e["spots"] = Spots(f->Spots());
    farms.push_back(std::move(e));
  }
  return farms;
}

// A desk: its phase, the party being served (customers, what it still
// wants) and the coins of a bill lying on it.
json DeskDump(const Desk& d, int index) {
  json orders = json::array();
  size_t customers = 0;
  if (d.nowDeal) customers = Live(d.nowDeal->allNPC);
  for (const OrderData& o : d.Wanted()) orders.push_back({{"kind", EnumName(o.kind)}, {"num", o.num}});
  return {{"index", index},
          {"vip", d.isVIPDesk},
          {"visible", Visible(d.node())},
          {"state", EnumName(d.state)},
          {"customers", customers},
          {"orders", orders},
          {"coins", Live(d.allCoin)},
          {"pos", Pos(d.node()->position())},
          {"spots", Spots(d.Spots())}};
}

json DesksDump(const Map& m) {
  json out = json::array();
  for (size_t i = 0; i < m.desks.size(); ++i)
    if (const Desk* d = m.desks[i].get()) out.push_back(DeskDump(*d, static_cast<int>(i)));
  if (const Desk* vip = m.VIPDesk.get()) out.push_back(DeskDump(*vip, -1));
  return out;
}

// Piles still to be collected.
json CoinPilesDump(const Map& m) {
  json out = json::array();
  for (const GiveCoin* pile : CoinPiles::Of(*m.node()).piles())
    if (pile->canTake)
      out.push_back(
          {{"coins", pile->coinNum}, {"pos", Pos(pile->node()->position())}, {"spots", Spots(pile->Spots())}});
  return out;
}

const char* PhaseName(Truck::Phase p) {
  static constexpr const char* kNames[] = {"loading", "drivingIn", "opening", "unloading", "closing", "drivingOut"};
  return kNames[static_cast<int>(p)];
}

// The truck: level, where it is in its loop, items still on it, the unloaded stack.
json TruckDump(const Map& m) {
  const Truck* t = m.truck.get();
  if (!t) return nullptr;
  const MapData* r = t->Record();
  const pm::Node* car = t->carNode.get();
  return {{"level", r ? json(r->level) : json(nullptr)},
          {"kind", EnumName(t->outKind)},
          {"phase", PhaseName(t->phase)},
          {"load", Live(t->Goods)},
          {"stack", Live(t->OutGoods)},
          {"pos", Pos(car ? car->position() : t->node()->position())},
          {"spots", Spots(t->Spots())}};
}

const char* ActivityName(Staff::Activity a) {
  static constexpr const char* kNames[] = {"off", "idle", "walking", "standing"};
  return kNames[static_cast<int>(a)];
}

bool Under(const pm::Node* n, const pm::Node* root) {
  for (; n; n = n->parent())
    if (n == root) return true;
  return false;
}

// The place in `list` of the station `n` lies under; -1 for none.
template <class T>
int StationIndex(const std::vector<pm::Handle<T>>& list, const pm::Node* n) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && Under(n, list[i]->node())) return static_cast<int>(i);
  return -1;
}

// The station of the map that a staff target belongs to: "desk 2" ("desk -1"
// is the VIP desk), "machine 0", "farm 1", "truck" or "bin"; null for none.
json StationOf(const Map& m, const pm::Node* target) {
  if (!target) return nullptr;
  if (target == m.throwAIPos.get()) return "bin";
  if (int i = StationIndex(m.desks, target); i >= 0) return "desk " + std::to_string(i);
  if (m.VIPDesk && Under(target, m.VIPDesk->node())) return "desk -1";
  if (int i = StationIndex(m.machines, target); i >= 0) return "machine " + std::to_string(i);
  if (int i = StationIndex(m.farms, target); i >= 0) return "farm " + std::to_string(i);
  if (m.truck && Under(target, m.truck->node())) return "truck";
  return nullptr;
}

// The trigger volumes a body stood in at the last fixed step: "tag", or "tag
// index" when the volume names a station ("Desk 2").
json VolumesOf(const pm::Node& body) {
  std::vector<pm::Collider*> volumes;
  pm::PhysicsWorld::Get().VolumesOf(body, volumes);
  json out = json::array();
  for (const pm::Collider* v : volumes) {
    int index = 0;
    const pm::Node& n = *v->node();
    out.push_back(TriggerZones::Index(n, index) ? n.tag + " " + std::to_string(index) : n.tag);
  }
  return out;
}

// Each worker or waiter: slot, level, hired, what it does, carries and aims
// at (where and which station), and the volumes it stands in.
template <class T>
json StaffDump(const Map& m, const std::vector<pm::Handle<T>>& staff) {
  json out = json::array();
  for (size_t i = 0; i < staff.size(); ++i)
    if (const T* s = staff[i].get()) {
      const pm::Node* target = s->targetPos.get();
      out.push_back({{"index", static_cast<int>(i)},
                     {"level", s->State().level},
                     {"hired", s->IsHired()},
                     {"state", ActivityName(s->activity())},
                     {"stack", Kinds(s->takingGoods)},
                     {"target", target ? Pos(target->position()) : json(nullptr)},
                     {"station", StationOf(m, target)},
                     {"in", VolumesOf(*s->node())},
                     {"pos", Pos(s->node()->position())}});
    }
  return out;
}

// The no-ads seller: there while the mode is not owned, and whether he talks.
json SellerDump(const Map& m) {
  const NoADSeller* s = m.noADSeller.get();
  if (!s) return nullptr;
  return {{"visible", Visible(s->node())}, {"talking", s->isShowing}, {"pos", Pos(s->node()->position())}};
}

// The boost pick-ups lying on the floor.
json PickupsDump(const GameManager& gm) {
  json out = json::array();
  if (BoostPickups* b = gm.boostPickups.get())
    for (const auto& p : b->Pickups()) out.push_back({{"kind", p.kind}, {"pos", Pos(p.node->position())}});
  return out;
}

json MapDump(const GameManager& gm, const Map& m) {
  return {{"index", m.mapIndex},
          {"pads", PadsDump(m)},
          {"machines", Machines(m)},
          {"farms", Farms(m)},
          {"desks", DesksDump(m)},
          {"coinPiles", CoinPilesDump(m)},
          {"pickups", PickupsDump(gm)},
          {"truck", TruckDump(m)},
          {"workers", StaffDump(m, m.workers)},
          {"waiters", StaffDump(m, m.waiters)},
          {"seller", SellerDump(m)}};
}

bool IsSelfOrBelow(const pm::Node* top, const pm::Node* n) {
  for (; n; n = n->parent())
    if (n == top) return true;
  return false;
}

// Where each button of the HUD and its panels that a finger can press now
// sits (what a press at its centre would hit), in script coordinates (screen
// pixels from the top left); and the toasts on screen. With `folded`, the
// buttons are in the closed menu: they count as shown when their own flag is
// set, and sit where the menu will show them (nothing to hit yet: no `ui`).
void CollectButtons(const pm::Node& n, const pm::UIEventSystem* ui, json& out, bool folded = false) {
  if (folded ? !n.activeSelf() : !n.activeInHierarchy()) return;
  auto* b = n.GetComponent<pm::Button>();
  auto* rt = n.GetComponent<pm::RectTransform>();
  if (b && rt && b->interactable && (folded || b->IsInteractable())) {
    pm::Vector2 c = rt->GetScreenCenter();
    if (!ui || IsSelfOrBelow(&n, ui->Raycast(c)))
      out[n.Path()] = {std::round(c.x), std::round(static_cast<float>(pm::Screen::height()) - c.y)};
  }
  for (const auto& child : n.children()) CollectButtons(*child, ui, out, folded);
}

// The open pop-up panels by their names ("DoubleCoinUI", "TakePriceUI"...),
// the wheel view as "LuckRotateUI".
json UiDump(const GameManager& gm) {
  json buttons = json::object(), toasts = json::array(), folded = json::object(), panels = json::array();
  const pm::Node* hud = gm.AllUI.get();
  const auto* ui = pm::Engine::Get().FindSystem<pm::UIEventSystem>();
  // The whole canvas: the HUD, the wheel view, the panels and dialogs.
  if (const pm::Node* canvas = hud ? hud->parent() : nullptr) CollectButtons(*canvas, ui, buttons);
  // The menu's buttons while it is closed and its button can be pressed:
  // where they show once it opens, and the menu button that opens it.
  if (const HudMenu* menu = gm.hudMenu.get();
      menu && !menu->IsOpen() && menu->list && buttons.contains(menu->node()->Path())) {
    json inMenu = json::object();
    for (const auto& child : menu->list->children()) CollectButtons(*child, nullptr, inMenu, true);
    for (auto& [path, at] : inMenu.items()) {
      buttons[path] = at;
      folded[path] = menu->node()->Path();
    }
  }
  // The test store's sheet, over everything while it is up.
  if (const TestStoreSheet* sheet = pm::EngineSingleton<TestStoreSheet>::Get())
    CollectButtons(*sheet->node(), ui, buttons);
  // A panel closing is still open until it is gone.
  if (const pm::Node* view = gm.LuckRotateUI.get(); view && view->activeInHierarchy()) panels.push_back("LuckRotateUI");
  for (const PopUpPanel* p : gm.OpenPanels()) panels.push_back(p->TypeName());
  if (Visible(gm.NoADUI.get())) panels.push_back("NoADUI");
  if (const pm::Node* parent = gm.toastUINode.get())
    for (const auto& t : parent->children())
      if (const ToastUI* toast = t->GetComponent<ToastUI>(); toast && toast->tips) toasts.push_back(toast->tips->text);
  return {{"panels", panels}, {"buttons", buttons}, {"folded", folded}, {"toasts", toasts}};
}

// The tutorial: what runs (a step or hint name), where the arrow points,
// the tip on screen, the ten step flags and the chicken chain's flag.
json TutorialDump(const TeachManager* t) {
  const UserData& u = GameSet::Instance().userData;
  json flags = json::array();
  for (int n = 1; n <= 10; ++n) flags.push_back(u.teachData.Done(n));
  const pm::Node* target = t ? t->PlayerTargetPos.get() : nullptr;
  const pm::Node* tipRoot = t ? t->TeachRootUI.get() : nullptr;
  const pm::Text* tip = t ? t->TeachTipsLab.get() : nullptr;
  return {{"step", t && t->running() ? json(t->running()) : json(nullptr)},
          {"target", target ? json(target->Path()) : json(nullptr)},
          {"targetPos", target ? Pos(target->position()) : json(nullptr)},
          {"tip", Visible(tipRoot) && tip ? json(tip->text) : json(nullptr)},
          {"flags", flags},
          {"isDoneTeachChicken", u.isDoneTeachChicken}};
}

// Each timed boost that runs: its end (Unix seconds) and the seconds left.
json BoostsDump() {
  const UserData& u = GameSet::Instance().userData;
  const int64_t now = GameSet::NowSeconds();
  json out = json::object();
  for (auto [name, end] : {std::pair{"doubleCoin", u.doubleCoinTimer},
                           {"moreTake", u.moreTakeTimer},
                           {"eatSpeed", u.eatSpeedTimer},
                           {"dealSpeed", u.dealSpeedTimer}})
    if (end > now) out[name] = {{"end", end}, {"left", end - now}};
  return out;
}

// The wheel: whether the map has one and it is on, its view, the six slots
// (prize kind and value) and the counters.
json WheelDump(const GameManager& gm) {
  const GameSet& g = GameSet::Instance();
  const UserData& u = g.userData;
  const Map* m = gm.nowMap.get();
  const LuckRotate* wheel = m ? m->luckRotate.get() : nullptr;
  json slots = json::array();
  for (int i : u.luckData.AllLuckIndex)
    if (g.matter && i >= 0 && i < static_cast<int>(g.matter->allLuckPrice.size())) {
      const LuckPrice& p = g.matter->allLuckPrice[static_cast<size_t>(i)];
      slots.push_back({{"kind", EnumName(p.kind)}, {"value", p.value}, {"pr", p.pr}});
    }
  const auto* real = dynamic_cast<const LuckWheel*>(wheel);
  return {{"on", wheel && Visible(wheel->node())},
          {"open", wheel && wheel->isShowing},
          {"turning", wheel && wheel->IsTurning()},
          {"lastSlot", real ? json(real->lastSlot()) : json(nullptr)},
          {"slots", slots},
          {"freeNum", u.luckData.FreeNum},
          {"day", u.luckData.day},
          {"spins", u.takeLuckIndex},
          {"luckFull", u.luckFull},
          {"money", u.Money},
          {"bar", GameManager::LuckBarText(u.takeLuckIndex)}};
}

}  // namespace

void RegisterGameDump() {
  pm::DumpRegistry::Add("boosts", [](json& j) {
    GameSet* g = GameSet::Existing();
    j["boosts"] = g && g->isLoad ? BoostsDump() : json(nullptr);
  });
  pm::DumpRegistry::Add("wheel", [](json& j) {
    GameManager* gm = GameManager::Get();
    GameSet* g = GameSet::Existing();
    j["wheel"] = gm && g && g->isLoad ? WheelDump(*gm) : json(nullptr);
  });
  pm::DumpRegistry::Add("player", [](json& j) {
    GameManager* gm = GameManager::Get();
    const Player* p = gm ? gm->player.get() : nullptr;
    j["player"] = p ? PlayerDump(*p) : json(nullptr);
  });
  pm::DumpRegistry::Add("ui", [](json& j) {
    GameManager* gm = GameManager::Get();
    j["ui"] = gm ? UiDump(*gm) : json(nullptr);
  });
  pm::DumpRegistry::Add("screen", [](json& j) {
    // Only where the screen is laid out: headless runs place nothing without --screen.
    GameManager* gm = GameManager::Get();
    j["screen"] = gm && pm::Engine::Get().placesOnScreen() ? ScreenDump(*gm) : json(nullptr);
  });
  pm::DumpRegistry::Add("map", [](json& j) {
    GameManager* gm = GameManager::Get();
    const Map* m = gm ? gm->nowMap.get() : nullptr;
    j["map"] = m ? MapDump(*gm, *m) : json(nullptr);
  });
  pm::DumpRegistry::Add("remote", [](json& j) {
    // Before start-up the built-in values are the ones in use.
    const FirebaseTool* f = FirebaseTool::Existing();
    j["remote"] = f ? f->DumpJson() : FirebaseTool().DumpJson();
  });
  pm::DumpRegistry::Add("tutorial", [](json& j) {
    GameSet* g = GameSet::Existing();
    j["tutorial"] = g && g->isLoad ? TutorialDump(g->teachManager.get()) : json(nullptr);
  });
}
