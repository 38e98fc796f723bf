/*
 * Runs one restaurant level: it reads the scene references, lists the pads, shows stations and
 * pads as the saved payments allow, and drives the avatar upgrade and next-map pads. Start builds
 * the labels, the coin pile and the walkable grid, and two frames later SetAllUnlockState turns
 * payments into saved open flags, walks the reveal sequence and shows stations from both, in that
 * order. Pay steps work on amounts in GameSet's user data, and the fixed step reads them back to
 * refresh the markers and, once the price is met, to start the move to the next map.
 */
#include "floor/Map.h"

#include <algorithm>

#include "core/ExtendFun.h"
#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "core/NodeDisplay.h"
#include "core/PadMarker.h"
#include "core/TipsUI.h"
#include "farms/Farm.h"
#include "floor/Desk.h"
#include "floor/GiveCoin.h"
#include "floor/LuckRotate.h"
#include "floor/Machine.h"
#include "floor/NoADSeller.h"
#include "floor/Truck.h"
#include "floor/Unlock.h"
#include "floor/Waiter.h"
#include "floor/Worker.h"
#include "platform/anim/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "publisher/PXNSDKManager.h"

namespace {

// ShowMachines dereferences MachineRecord without a null test below this index, so it must not
// exceed the number of machine records the level data holds.
constexpr int kRecordedMachines = 3;
constexpr int kUnlockDisplayDelayFrames = 2;
constexpr int kLoadDelayFrames = 3;

// Gives null for a negative index, one past the end, or an empty handle. Station and pad lists may
// differ in length, so callers look up the partner here and test the result.
template <class T>
T* At(const std::vector<pm::Handle<T>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

void SetText(pm::TextMesh* label, const std::string& text) { NodeDisplay::SetText(label, text); }

// Open is derived from the amounts rather than stored: 49 paid of 50 is closed, 50 of 50 is open,
// and a price of 0 is open at once.
bool PadOpen(const Matter& m, int mapIndex, UnlockKind kind, int index) {
  return m.CheckUserUnlockPay(mapIndex, kind, index) >= m.CheckUnlockPay(mapIndex, kind, index);
}

void Invoke(GameSet::Action GameSet::*slot) {
  GameSet& g = GameSet::Instance();
  if (g.*slot) (g.*slot)();
}

void LogTeach(const char* value) { PXNSDKManager::Instance().LogEvent("teach", "event", value); }

}  // namespace

// ---------------------------------------------------------------- content

void Map::Deserialize(pm::PrefabReader& r) {
  r.Get("mapIndex", mapIndex);
  r.Ref("truck", truck);
  r.RefList("machines", machines);
  r.RefList("machinesUnlock", machinesUnlock);
  r.RefList("workers", workers);
  r.RefList("workersUnlock", workersUnlock);
  r.RefList("waiters", waiters);
  r.RefList("waitersUnlock", waitersUnlock);
  r.RefList("desks", desks);
  r.RefList("desksUnlock", desksUnlock);
  r.RefList("farms", farms);
  r.NodeRef("NPCNode", NPCNode);
  r.NodeRef("KillNode", KillNode);
  r.Ref("VIPDesk", VIPDesk);
  r.Ref("noADSeller", noADSeller);
  r.Ref("luckRotate", luckRotate);
  PadMarker::ReadFields(r, TipNode, allUI, canUpNode, maxNode, payNumLab, levelNumLab);
  r.NodeRef("addPowerNode", addPowerNode);
  r.NodeRef("addSpeedNode", addSpeedNode);
  r.Ref("payCollider", payCollider);
  r.NodeRef("canUpAni", canUpAni);
  r.NodeRef("ThrowTipsNode", ThrowTipsNode);
  r.NodeRef("ThrowAllUI", ThrowAllUI);
  r.NodeRef("throwAIPos", throwAIPos);
  r.NodeRef("TipNodeNextLevel", TipNodeNextLevel);
  r.NodeRef("allUINextLevel", allUINextLevel);
  r.Ref("payNumNextLevelLab", payNumNextLevelLab);
  r.NodeRef("allNextLevelNode", allNextLevelNode);
  r.Ref("nextLevelEff", nextLevelEff);
  r.NodeRef("lockNode", lockNode);
  r.NodeRef("camStayPos", camStayPos);
  r.Ref("doorAni", doorAni);
  r.NodeRef("giveCoin", giveCoin);
  r.NodeRef("PlayerPos", PlayerPos);
  r.NodeRefList("allDoubleAddPos", allDoubleAddPos);
  r.NodeRefList("allCoinAddPos", allCoinAddPos);
  r.NodeRefList("allMoreTakePos", allMoreTakePos);
  r.Get("navMin", navMin);
  r.Get("navMax", navMax);
  // The view box starts as the navigation box and is then read over it, so navMin and navMax must
  // be read first.
  viewMin = navMin;
  viewMax = navMax;
  r.Get("viewMin", viewMin);
  r.Get("viewMax", viewMax);
  // Equal edges are an error too, since the view would have no width or depth; y is not tested.
  if (viewMin.x >= viewMax.x || viewMin.z >= viewMax.z) r.Error("viewMin must lie below viewMax in x and z");
}

Machine* Map::MachineAt(int index) const { return At(machines, index); }
Desk* Map::DeskAt(int index) const { return index == -1 ? VIPDesk.get() : At(desks, index); }
Farm* Map::FarmAt(int index) const { return At(farms, index); }
Worker* Map::WorkerAt(int index) const { return At(workers, index); }
Waiter* Map::WaiterAt(int index) const { return At(waiters, index); }

// ---------------------------------------------------------------- the pads listed

namespace {

// Where one stands in a pad: the middle of its volume, on the floor.
pm::Vector3 StandIn(const pm::Collider* volume, const pm::Node& fallback) {
  return volume ? volume->bounds().BaseCentre() : fallback.position();
}

}  // namespace

// Each MapPad is a local that ends with its visit, so a visitor that keeps one must copy it. The
// pointers inside lead to the map's own objects.
void Map::ForEachPad(pm::FunctionRef<void(const MapPad&)> visit) const {
  auto offer = [&](TriggerZone zone, const PayPad* pad, const pm::Collider* volume, const pm::Node* node,
                   const pm::Node* owner, std::string_view kind, std::optional<int> index) {
    if (!node) return;
    MapPad p;
    p.zone = zone;
    p.kind = kind;
    p.index = index;
    p.pad = pad;
    p.node = node;
    p.volume = volume;
    p.owner = owner;
    p.in = StandIn(volume, *node);
    visit(p);
  };
  if (const pm::Collider* up = payCollider.get())
    offer(TriggerZone::PlayerUp, &playerUpPad, up, up->node(), node(), {}, {});
  if (const pm::Node* next = allNextLevelNode.get())
    offer(TriggerZone::NextLevel, &nextLevelPad, next->GetComponent<pm::Collider>(), next, node(), {}, {});
  // The bin, by its marker or else by where carriers stand to throw.
  if (const pm::Node* bin = ThrowAllUI ? ThrowAllUI.get() : throwAIPos.get()) {
    // Filled in by hand because the bin has no PayPad or volume here, and its standing point may
    // come from another node than its marker: with both set, node is ThrowAllUI while in is taken
    // from throwAIPos.
    MapPad p;
    p.zone = TriggerZone::Throw;
    p.node = bin;
    p.owner = node();
    p.in = throwAIPos ? throwAIPos->position() : bin->position();
    visit(p);
  }
  // Here index is the number the pad itself carries, not its place in the list, unlike the upgrade
  // pads below.
  for (const auto* list : {&machinesUnlock, &desksUnlock, &workersUnlock, &waitersUnlock})
    for (const auto& h : *list)
      if (const Unlock* u = h.get()) {
        MapPad p;
        p.zone = TriggerZone::Unlock;
        p.kind = EnumNameView(u->kind);
        p.index = u->index;
        p.opens = u->kind;
        p.pad = u;
        p.node = p.owner = u->node();
        p.volume = u->node()->GetComponent<pm::Collider>();
        p.in = StandIn(p.volume, *p.node);
        visit(p);
      }
  // Entries without a station or pay volume are skipped but still counted: if machine 1 has no
  // volume, machine 2 is still reported as 2.
  auto upgrades = [&](TriggerZone zone, const auto& list, auto kindOf) {
    for (size_t i = 0; i < list.size(); ++i)
      if (const auto* s = list[i].get())
        if (const pm::Collider* up = s->payCollider.get())
          offer(zone, s, up, up->node(), s->node(), kindOf(*s), static_cast<int>(i));
  };
  upgrades(TriggerZone::MachineUp, machines, [](const Machine& m) { return EnumNameView(m.machineKind); });
  upgrades(TriggerZone::FarmUp, farms, [](const Farm& f) { return EnumNameView(f.farmKind); });
  if (const Truck* t = truck.get())
    if (const pm::Collider* up = t->payCollider.get())
      offer(TriggerZone::TruckUp, t, up, up->node(), t->node(), {}, {});
  upgrades(TriggerZone::WorkerUp, workers, [](const Worker&) { return std::string_view(); });
  upgrades(TriggerZone::WaiterUp, waiters, [](const Waiter&) { return std::string_view(); });
}

int Map::Wanted(AllGoodsKind kind) const {
  int n = 0;
  for (const auto& h : desks)
    if (const Desk* d = h.get(); d && d->isActiveAndEnabled()) n += d->Wants(kind);
  // The VIP desk is added apart from the list, so it must not also stand in desks, or its parties
  // would count twice.
  if (const Desk* vip = VIPDesk.get(); vip && vip->isActiveAndEnabled()) n += vip->Wants(kind);
  return n;
}

bool Map::HasNextLevel() const {
  GameSet& g = GameSet::Instance();
  // The size is cast before 1 is taken off, so an empty list gives -1 instead of a huge unsigned
  // number. With three maps, levels 0 and 1 have a next one and level 2 has none.
  return g.matter && g.userData.NowLevel < static_cast<int>(g.matter->allMap.size()) - 1;
}

// ---------------------------------------------------------------- scene start

void Map::Start() {
  MakeLabels();
  PlaceStartingPile();
  BakeNavigation();
  // The callback holds a handle and tests it, since the map may be gone two frames later. Until it
  // runs, firstDisplay_ stays true.
  ExtendFun::DelayDoFrame(this, kUnlockDisplayDelayFrames, [me = pm::Handle<Map>::From(this)] {
    if (Map* m = me.get()) m->SetAllUnlockState();
  });
  NodeDisplay::Show(allNextLevelNode.get(), HasNextLevel());
}

void Map::MakeLabels() {
  tipsUINode1 = TipsUI::Create(GameTerms::upPlayer);
  tipsUINode2 = TipsUI::Create(GameTerms::trash);
  tipsUINode3 = TipsUI::Create(GameTerms::nextLevel);
}

void Map::PlaceStartingPile() {
  GameSet& g = GameSet::Instance();
  auto& levels = g.userData.allMapLevelData;
  if (!g.matter || !giveCoin || mapIndex < 0 || mapIndex >= static_cast<int>(levels.size()) ||
      mapIndex >= static_cast<int>(g.matter->allMap.size()))
    return;
  // Once the saved level is marked as taken, no pile is placed on later visits.
  if (levels[static_cast<size_t>(mapIndex)].takedMoney) return;
  pm::Node* pile = g.matter->giveCoin.Instantiate(node());
  if (!pile) return;
  pile->SetPosition(giveCoin->position());
  if (auto* coins = pile->GetComponent<GiveCoin>())
    coins->SetState(g.matter->allMap[static_cast<size_t>(mapIndex)].giveCoin);
  else
    pm::Log::Info("Map: the coin pile template \"", g.matter->giveCoin.path,
                  "\" holds no GiveCoin; the pile stays empty");
}

// Transforms all eight corners and takes their extremes, because a turned map needs a larger world
// box than its two end points give. A 20 by 20 floor turned by 45 degrees needs about 28.3 by
// 28.3.
pm::Aabb Map::NavBounds() const {
  // The bounds are the map's own; the grid is axis-aligned in the world.
  pm::Aabb box{node()->TransformPoint(navMin), node()->TransformPoint(navMin)};
  // Corner 0 has already seeded the box, so the count starts at 1. Seeding with a real corner
  // keeps the world origin from being drawn into the box.
  for (int corner = 1; corner < 8; ++corner) {
    // The three bits of corner choose the x, y and z edge: corner 5 (binary 101) takes navMax.x,
    // navMin.y and navMax.z.
    pm::Vector3 local(corner & 1 ? navMax.x : navMin.x, corner & 2 ? navMax.y : navMin.y,
                      corner & 4 ? navMax.z : navMin.z);
    pm::Vector3 p = node()->TransformPoint(local);
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
  }
  return box;
}

void Map::BakeNavigation() {
  // Nodes may have moved or appeared just before, so the physics world takes over their transforms
  // ahead of the bake.
  pm::PhysicsWorld::Get().SyncTransforms();
  pm::NavSystem::Get().Bake(NavBounds(), pm::NavGrid::Settings{}, node()->scene());
}

// ---------------------------------------------------------------- unlock display

void Map::SetAllUnlockState() {
  GameSet& g = GameSet::Instance();
  // The helpers below index allMapLevelData by mapIndex without testing it again, so they rely on
  // this check.
  if (!g.matter || mapIndex < 0 || mapIndex >= static_cast<int>(g.userData.allMapLevelData.size())) return;
  RecordOpenFlags();
  // With -1, a kind that the sequence never names stays wholly hidden, as each list index is
  // greater.
  int lastMachine = -1, lastDesk = -1;
  WalkRevealSequence(lastMachine, lastDesk);
  ShowMachines(lastMachine);
  ShowStaff();
  ShowDesks(lastDesk);
  // The VIP desk has no place in the sequence or the open flags: it rises the first time it is
  // found inactive, even at scene start.
  if (Desk* vip = VIPDesk.get(); vip && !vip->node()->activeSelf()) RaiseDesk(*vip);
  // Cleared last, because ShowDesks reads it to tell desks opened earlier from those opening now.
  firstDisplay_ = false;
}

// Recomputes the saved flags from the amounts paid, so the later steps can read the flags alone.
void Map::RecordOpenFlags() {
  GameSet& g = GameSet::Instance();
  const Matter& m = *g.matter;
  MapLevelData& L = g.userData.allMapLevelData[static_cast<size_t>(mapIndex)];
  // The record is found by list position but the payment by the pad's own index, so a machine
  // pad's index has to match its place in the list.
  for (size_t i = 0; i < machines.size(); ++i)
    if (Unlock* pad = At(machinesUnlock, static_cast<int>(i)))
      if (MapData* rec = L.MachineRecord(static_cast<int>(i)))
        rec->isUnlock = PadOpen(m, mapIndex, UnlockKind::Machine, pad->index);
  // All workers share one flag, and so do all waiters.
  for (size_t i = 0; i < workers.size(); ++i)
    if (At(workersUnlock, static_cast<int>(i))) L.worker.isUnlock = PadOpen(m, mapIndex, UnlockKind::Worker, 0);
  // For workers and waiters alike the payment is looked up at index 0, whatever the pad's place.
  // The loop just finds out whether a pad exists; with none, the saved flag stays as it was.
  for (size_t i = 0; i < waiters.size(); ++i)
    if (At(waitersUnlock, static_cast<int>(i))) L.waiter.isUnlock = PadOpen(m, mapIndex, UnlockKind::Waiter, 0);
  // By pad: a desk pad may be laid out before its desk is.
  for (size_t j = 0; j < desksUnlock.size(); ++j)
    if (Unlock* pad = At(desksUnlock, static_cast<int>(j));
        pad && pad->index >= 0 && pad->index < static_cast<int>(L.desk.size()))
      L.desk[static_cast<size_t>(pad->index)] = PadOpen(m, mapIndex, UnlockKind::Desk, pad->index);
}

// Each index is stored before its open test, so the first closed entry is itself revealed and its
// pad can be bought. With machine 0 open, desk 0 unpaid and machine 1 next, the walk ends with
// lastMachine 0 and lastDesk 0, and machine 1 stays hidden. The last index met wins, not the
// highest, so entries of one kind must ascend. Entries of other kinds neither reveal anything nor
// stop the walk.
void Map::WalkRevealSequence(int& lastMachine, int& lastDesk) const {
  GameSet& g = GameSet::Instance();
  MapLevelData& L = g.userData.allMapLevelData[static_cast<size_t>(mapIndex)];
  for (const UnlockOneByOne& e : g.matter->allMap[static_cast<size_t>(mapIndex)].unlockConfig.config) {
    if (e.kind == UnlockKind::Desk) {
      lastDesk = e.index;
      // An index outside the saved list counts as closed and ends the walk.
      bool open = e.index >= 0 && e.index < static_cast<int>(L.desk.size()) && L.desk[static_cast<size_t>(e.index)];
      if (!open) return;
    } else if (e.kind == UnlockKind::Machine) {
      lastMachine = e.index;
      const MapData* rec = L.MachineRecord(e.index);
      if (!rec || !rec->isUnlock) return;
    }
  }
}

// Leaves a recorded machine in one of three states: beyond the sequence, with both pad and station
// hidden; reached but unpaid, with just the pad shown; or open, with the station and its markers
// shown.
void Map::ShowMachines(int lastMachine) {
  GameSet& g = GameSet::Instance();
  MapLevelData& L = g.userData.allMapLevelData[static_cast<size_t>(mapIndex)];
  for (int i = 0; i < static_cast<int>(machines.size()); ++i) {
    Machine* m = machines[static_cast<size_t>(i)].get();
    if (!m) continue;
    Unlock* pad = At(machinesUnlock, i);
    if (i > lastMachine) {
      NodeDisplay::Show(pad ? pad->node() : nullptr, false);
      NodeDisplay::Show(m->TipNode.get(), false);
      NodeDisplay::Show(m->allUI.get(), false);
      NodeDisplay::Show(m->node(), false);
      continue;
    }
    // A machine the sequence has reached but that has no record keeps whatever display it had.
    if (i >= kRecordedMachines) continue;
    if (!L.MachineRecord(i)->isUnlock) {
      NodeDisplay::Show(pad ? pad->node() : nullptr, true);
      NodeDisplay::Show(m->node(), false);
      NodeDisplay::Show(m->TipNode.get(), false);
      NodeDisplay::Show(m->allUI.get(), false);
      continue;
    }
    NodeDisplay::Show(pad ? pad->node() : nullptr, false);
    // An inactive node marks the change from closed to open, so calling this again does not replay
    // the animation, the tutorial callback or the bake.
    if (!m->node()->activeSelf()) {
      NodeDisplay::Show(m->node(), true);
      m->ScaleAni();
      RebakeAfterRise();
      if (i <= 1) Invoke(&GameSet::Teach_2_Call);
      if (i == 0 && g.userData.NowLevel == 0) LogTeach("Build_Cooker");
    }
    NodeDisplay::Show(m->TipNode.get(), true);
    NodeDisplay::Show(m->allUI.get(), true);
  }
}

void Map::ShowStaff() {
  MapLevelData& L = GameSet::Instance().userData.allMapLevelData[static_cast<size_t>(mapIndex)];
  // One generic lambda serves both staff lists. It switches the pads and the upgrade markers,
  // never the staff nodes themselves.
  auto show = [](auto& staff, auto& pads, bool open) {
    for (size_t i = 0; i < staff.size(); ++i) {
      // The pad list may be shorter than the staff list or hold an empty handle, so both are
      // tested before the node is read.
      NodeDisplay::Show(pads.size() > i ? pads[i].get() ? pads[i]->node() : nullptr : nullptr, !open);
      if (auto* s = staff[i].get()) {
        NodeDisplay::Show(s->TipNode.get(), open);
        NodeDisplay::Show(s->allUI.get(), open);
      }
    }
  };
  show(workers, workersUnlock, L.worker.isUnlock);
  show(waiters, waitersUnlock, L.waiter.isUnlock);
}

void Map::ShowDesks(int lastDesk) {
  GameSet& g = GameSet::Instance();
  MapLevelData& L = g.userData.allMapLevelData[static_cast<size_t>(mapIndex)];
  static const char* kBuildTable[] = {"Build_Table_1", "Build_Table_2", "Build_Table_3"};
  // Runs over the longer list: three desks and four pads give four passes, the last with a null
  // desk.
  int count = static_cast<int>(std::max(desks.size(), desksUnlock.size()));
  bool rebakeNow = false;
  for (int j = 0; j < count; ++j) {
    // A pad laid out before its desk still shows and hides along the sequence.
    Desk* d = At(desks, j);
    Unlock* pad = At(desksUnlock, j);
    if (!d && !pad) continue;
    // The saved flag goes by the pad's index, or by list position where there is no pad, while the
    // reveal limit below goes by list position.
    int p = pad ? pad->index : j;
    bool open = p >= 0 && p < static_cast<int>(L.desk.size()) && L.desk[static_cast<size_t>(p)];
    // With lastDesk 1 and desk 1 unpaid, pad 1 shows as the next purchase and pad 2 stays hidden;
    // neither desk stands.
    if (j > lastDesk || !open) {
      NodeDisplay::Show(pad ? pad->node() : nullptr, j <= lastDesk);
      NodeDisplay::Show(d ? d->node() : nullptr, false);
      continue;
    }
    NodeDisplay::Show(pad ? pad->node() : nullptr, false);
    if (!d || d->node()->activeSelf()) continue;
    if (firstDisplay_) {
      // Open before this scene: it stands where it is, as open machines do.
      // The rise, its effect and the event belong to its opening.
      NodeDisplay::Show(d->node(), true);
      // Noted here and baked after the loop, so several desks shown at once cost a single bake.
      rebakeNow = true;
      continue;
    }
    RaiseDesk(*d);
    Invoke(&GameSet::Teach_3_Call);
    // The j < 3 test also keeps the index inside kBuildTable, which has three names.
    if (g.userData.NowLevel == 0 && j < 3) LogTeach(kBuildTable[j]);
  }
  if (rebakeNow) BakeNavigation();
}

// The desk is lowered before it is shown, so it is not seen at full height first. Local x and z
// are kept and y ends at 0: a desk at (4, 0, 2) starts at (4, -1.5, 2) and is back after one
// second.
void Map::RaiseDesk(Desk& desk) {
  pm::Node* n = desk.node();
  pm::Vector3 p = n->localPosition();
  n->SetLocalPosition({p.x, kRiseFrom, p.z});
  NodeDisplay::Show(n, true);
  pm::DOLocalMove(n, {p.x, 0, p.z}, kRiseTime);
  if (auto* e = desk.eff.get()) e->Play();
  RebakeAfterRise();
}

void Map::RebakeAfterRise() {
  // The table stands in the guests' way once it is up.
  if (rebakeQueued_) return;
  // Requests made while a bake is pending join it, so two stations opened in the same call cause
  // one bake. The callback clears the flag so that later openings can queue another.
  rebakeQueued_ = true;
  ExtendFun::DelayDoSecond(this, kRiseTime, [me = pm::Handle<Map>::From(this)] {
    if (Map* m = me.get()) {
      m->rebakeQueued_ = false;
      m->BakeNavigation();
    }
  });
}

// ---------------------------------------------------------------- avatar upgrade pad

int Map::PlayerUpLeft() const {
  GameSet& g = GameSet::Instance();
  if (!g.matter || g.matter->allPlayerConfig.empty()) return 0;
  const auto& levels = g.matter->allPlayerConfig;
  const MapData& pd = g.userData.PlayerData;
  // The last entry is the top level and has nothing left to buy. With three entries, level 1, a
  // price of 200 and 50 paid, 150 is left; at level 2 the answer is 0.
  if (pd.level >= static_cast<int>(levels.size()) - 1) return 0;
  return std::max(0, levels[static_cast<size_t>(std::max(0, pd.level))].upPay - pd.pay);
}

bool Map::PlayerUpTakes() const {
  const pm::Collider* volume = payCollider.get();
  return volume && volume->node()->activeInHierarchy() && !isMax && playerPay.shown();
}

// Refreshes isMax, which PlayerUpTakes, Pay1 and SetTipState read between fixed steps.
void Map::SetUIState() {
  GameSet& g = GameSet::Instance();
  if (!g.matter || g.matter->allPlayerConfig.empty()) return;
  const auto& levels = g.matter->allPlayerConfig;
  int level = g.userData.PlayerData.level;
  int n = static_cast<int>(levels.size());
  isMax = level >= n - 1;
  PadMarker::ShowLevel(canUpNode.get(), maxNode.get(), levelNumLab.get(), payNumLab.get(), level, PlayerUpLeft(),
                       isMax);
  if (isMax) {
    NodeDisplay::Show(addPowerNode.get(), false);
    NodeDisplay::Show(addSpeedNode.get(), false);
    return;
  }
  // Reads the entry of the level being bought: at level 0 that is entry 1. The return above for
  // the top level keeps this index in range.
  bool wheelsNext = levels[static_cast<size_t>(std::max(0, level) + 1)].haveWheel;
  NodeDisplay::Show(addPowerNode.get(), !wheelsNext);
  NodeDisplay::Show(addSpeedNode.get(), wheelsNext);
}

void Map::PayStart() { playerPay.Tread(allUI.get(), true); }
void Map::PayEnd() { playerPay.Tread(allUI.get(), false); }

void Map::Pay1() {
  GameSet& g = GameSet::Instance();
  if (!g.matter || g.matter->allPlayerConfig.empty()) return;
  MapData& pd = g.userData.PlayerData;
  const auto& levels = g.matter->allPlayerConfig;
  // The clamp keeps the lookup valid for a saved level below 0 or past the end; at the top level
  // the step is refused anyway.
  int price = levels[static_cast<size_t>(std::clamp(pd.level, 0, static_cast<int>(levels.size()) - 1))].upPay;
  // isMax is as old as the last fixed step, so the level is tested afresh: a step that follows
  // directly on reaching the top is refused too.
  bool refuses = isMax || pd.level >= static_cast<int>(levels.size()) - 1 || PayStep::AvatarRefuses();
  if (!playerPay.Pay1(price, pd.pay, TipNode.get(), refuses)) return;
  // Most of the price may still be open after a step; the level changes once the saved amount
  // reaches it.
  if (pd.pay < price) return;
  playerPay.LevelUp(this, pd.pay, pd.level, payCollider.get(), "player_level");
  // Told last, after LevelUp has dealt with the saved level.
  if (GameManagerHooks* door = GameManagerHooks::Current()) door->PlayerLevelChanged();
}

// ---------------------------------------------------------------- next-map pad

int Map::NextLevelLeft() const {
  GameSet& g = GameSet::Instance();
  if (!g.matter || g.userData.NowLevel >= static_cast<int>(g.matter->allMap.size())) return 0;
  // Price and payment both go by the saved NowLevel, not mapIndex. With 1000 needed and 400 paid,
  // 600 is left; an overpayment gives 0.
  return std::max(0, g.matter->allMap[static_cast<size_t>(g.userData.NowLevel)].needCoin - g.nowLevelData().payNum);
}

bool Map::NextLevelTakes() const {
  const pm::Node* marker = allUINextLevel.get();
  return marker && marker->activeInHierarchy() && nextLevelPay.shown();
}

void Map::NextLevelStart() { nextLevelPay.Tread(allUINextLevel.get(), true); }
void Map::NextLevelEnd() { nextLevelPay.Tread(allUINextLevel.get(), false); }

void Map::PayNextLevel1() {
  GameSet& g = GameSet::Instance();
  if (!g.matter || g.userData.NowLevel >= static_cast<int>(g.matter->allMap.size())) return;
  int price = g.matter->allMap[static_cast<size_t>(g.userData.NowLevel)].needCoin;
  // The display step notices when the price is reached.
  nextLevelPay.Pay1(price, g.nowLevelData().payNum, TipNodeNextLevel.get());
}

// Runs each fixed step and finds a completed payment by reading the saved amount back through
// NextLevelLeft. On the last map the marker's part is skipped, but the hints still run.
void Map::SetNextLevelUIState() {
  pm::Node* marker = allUINextLevel.get();
  if (marker && marker->activeSelf() && HasNextLevel()) {
    int left = NextLevelLeft();
    if (left > 0) {
      SetText(payNumNextLevelLab.get(), std::to_string(left));
    } else {
      // Deactivated in the step that starts it, so the transition runs once.
      NodeDisplay::Show(marker, false);
      NodeDisplay::Show(TipNodeNextLevel.get(), false);
      StartNextLevel();
    }
  }
  // The hints include the throw and next-map check where they apply.
  BuyableTeach();
}

// May be called again without effect: the flag is set before anything else, so the level cannot
// advance twice.
void Map::StartNextLevel() {
  if (transitionStarted_) return;
  transitionStarted_ = true;
  auto me = pm::Handle<Map>::From(this);
  // The transition may outlast the map, so this holds a handle. Progress is saved whether or not
  // the map is still there, but the load is scheduled on the map and needs it alive.
  auto moveOn = [me] {
    GameSet& g = GameSet::Instance();
    // Reported before the increment, so finishing level 2 reports 2 and then saves 3.
    PXNSDKManager::Instance().NotifyGameEnd(g.userData.NowLevel, true);
    g.userData.NowLevel += 1;
    // Coins do not carry over to the next map.
    g.userData.Coin = 0;
    g.SaveUserData();
    if (Map* m = me.get())
      ExtendFun::DelayDoFrame(m, kLoadDelayFrames, [] {
        pm::Log::Info("过关");
        pm::Engine::Get().scenes().LoadScene("Load");
      });
  };
  // The scene controller gets the step as a callback to its transition; without a controller it
  // runs at once.
  if (GameManagerHooks* door = GameManagerHooks::Current())
    door->NextLevelAni(moveOn);
  else
    moveOn();
}

// ---------------------------------------------------------------- waste bin, markers, labels

void Map::ThrowStart() { PadMarker::Press(ThrowAllUI.get()); }
void Map::ThrowEnd() { PadMarker::Release(ThrowAllUI.get()); }

// The two flags keep the floating labels in step with the markers, as SetTipState and
// SetNextLevelTipState read them each frame. The pay steps' shown state also decides whether the
// pads take coins.
void Map::SetUpUIState(bool isShow) {
  playerPay.SetShown(allUI.get(), isShow, kHiddenMarkerHeight);
  nextLevelPay.SetShown(allUINextLevel.get(), isShow, kHiddenMarkerHeight);
  canShow1 = isShow;
  canShow3 = isShow;
}

void Map::SetLuckRotateState(bool isShow) {
  if (LuckRotate* wheel = luckRotate.get()) NodeDisplay::Show(wheel->node(), isShow);
}

void Map::SetTipState() {
  if (TipsUI* t = tipsUINode1.get()) t->Follow(TipNode.get(), canShow1 && !isMax);
  NodeDisplay::Show(canUpAni.get(), !isMax);
}

void Map::SetThrowTipState() {
  if (TipsUI* t = tipsUINode2.get()) t->Follow(ThrowTipsNode.get(), true);
}

void Map::SetNextLevelTipState() {
  if (TipsUI* t = tipsUINode3.get()) t->Follow(TipNodeNextLevel.get(), canShow3 && HasNextLevel());
}

void Map::BuyableTeach() {
  if (GameManagerHooks* door = GameManagerHooks::Current()) door->TutorialHints(*this);
}

void Map::CheckSeller() {
  NoADSeller* seller = noADSeller.get();
  if (!seller) return;
  GameSet& g = GameSet::Instance();
  bool offer = g.nowLan() == Lan::En && !g.userData.isNoAD;
  // Acts on a change alone, so the music volume is reset once when the seller leaves, not at each
  // fixed step.
  if (seller->node()->activeSelf() == offer) return;
  NodeDisplay::Show(seller->node(), offer);
  // Near the seller the music gives way to its tune; with the seller gone it is back in full.
  if (!offer)
    if (GameManagerHooks* door = GameManagerHooks::Current()) door->SetMusicVolume(1);
}

void Map::Update() {
  SetTipState();
  SetThrowTipState();
  SetNextLevelTipState();
}

// The upgrade pad goes first, so isMax is current when the next step hands this map to the
// tutorial hints.
void Map::FixedUpdate() {
  SetUIState();
  SetNextLevelUIState();
  CheckSeller();
}
