// The tutorial controller: its markers and tip box, the start and resume
// decision and the first map's ten steps. The hints are in TeachHints.cpp.
#include "meta/TeachManager.h"

#include <string_view>

#include "core/ExtendFun.h"
#include "core/GameManagerHooks.h"
#include "core/GameTerms.h"
#include "core/NodeDisplay.h"
#include "farms/Farm.h"
#include "farms/FarmItem.h"
#include "floor/CoinPiles.h"
#include "floor/Desk.h"
#include "floor/GiveCoin.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "floor/Unlock.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Tween.h"
#include "platform/physics/Collider.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"

namespace {

// Yields null for an index past the end as well as for an empty handle, so callers can ask for
// entry 0 or 1 of a list without checking its size first.
template <class T>
pm::Node* NodeOf(const std::vector<pm::Handle<T>>& list, size_t i) {
  T* c = i < list.size() ? list[i].get() : nullptr;
  return c ? c->node() : nullptr;
}

Machine* FirstMachine(Map& m) { return m.MachineAt(0); }

// How many parents Spot climbs: 2 covers the parent and the grandparent, while a trigger three
// levels up is not found and the target itself is kept.
constexpr int kSpotLevels = 2;

bool IsVolume(const pm::Node* n) {
  const pm::Collider* c = n ? n->GetComponent<pm::Collider>() : nullptr;
  return c && c->isTrigger.get();
}

// An empty collider handle is a normal case here: the guidance then falls back to the node passed
// as the second argument.
pm::Node* VolumeOf(const pm::Handle<pm::Collider>& c, pm::Node* otherwise) { return c ? c->node() : otherwise; }

// The farm item the first steps point at: the first field's second crop.
pm::Node* FirstFarmItem(Map& m) {
  // Index 1 is the second entry, so a farm with a single crop gives null. Teach_4 then ends at
  // once, and Teach_5 shows its tip without an arrow.
  Farm* f = m.FarmAt(0);
  return f ? NodeOf(f->allGoods, 1) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- component

void TeachManager::Deserialize(pm::PrefabReader& r) {
  r.NodeRef("TeachRootUI", TeachRootUI);
  r.NodeRef("TeachTipsUI", TeachTipsUI);
  r.Ref("TeachTipsLab", TeachTipsLab);
  r.NodeRef("playerArrow", playerArrow);
  r.NodeRef("objArrow", objArrow);
}

// HideAll empties the target and closes the tip panel but leaves the two arrows alone, so they are
// hidden here directly instead of staying visible until the first Update.
void TeachManager::Awake() {
  GameSet::Instance().teachManager = pm::Handle<TeachManager>::From(this);
  HideAll();
  NodeDisplay::Show(playerArrow.get(), false);
  NodeDisplay::Show(objArrow.get(), false);
}

// Works from PlayerTargetPos afresh each frame, so steps only set or empty that handle and the
// arrows follow. The marker needs a target alone; the arrow also needs an avatar at least
// kArrowMinDistance away.
void TeachManager::Update() {
  pm::Node* arrow = playerArrow.get();
  pm::Node* marker = objArrow.get();
  pm::Node* target = PlayerTargetPos.get();
  GameManagerHooks* door = target ? GameManagerHooks::Current() : nullptr;
  pm::Node* avatar = door ? door->PlayerNode() : nullptr;
  if (!target) {
    NodeDisplay::Show(arrow, false);
    NodeDisplay::Show(marker, false);
    return;
  }
  pm::Vector3 to = target->position();
  if (marker) {
    NodeDisplay::Show(marker, true);
    marker->SetPosition(to);
  }
  if (!arrow) return;
  if (!avatar) {
    NodeDisplay::Show(arrow, false);
    return;
  }
  // Measured from where both stand now, so a new target never flashes the
  // arrow for a frame at the old distance.
  pm::Vector3 from = avatar->position();
  // Height is left out of the distance. With an offset of (6, 5, 3) the flat length is about 6.7,
  // below 7, so the arrow stays hidden, though the full distance is about 8.4.
  pm::Vector3 flat(to.x - from.x, 0, to.z - from.z);
  bool far = glm::length(flat) >= kArrowMinDistance;
  NodeDisplay::Show(arrow, far);
  // Leaving here also keeps a zero-length direction from reaching LookRotation when the avatar
  // stands right on the target.
  if (!far) return;
  arrow->SetPosition(from);
  // The arrow lies flat and turns about the vertical only.
  arrow->SetRotation(pm::Quat::LookRotation(flat));
}

// Ends the visible guidance only: armed slots and running_ keep their values, and the arrows go
// out at the next Update, once it finds no target.
void TeachManager::HideAll() {
  PlayerTargetPos = {};
  NodeDisplay::Show(TeachRootUI.get(), false);
}

void TeachManager::SetArrowTarget(pm::Node* target) {
  PlayerTargetPos = target ? target->handle() : pm::Handle<pm::Node>{};
}

void TeachManager::ShowTips(const std::string& msg) {
  NodeDisplay::Show(TeachRootUI.get(), true);
  pm::Node* box = TeachTipsUI.get();
  NodeDisplay::Show(box, true);
  NodeDisplay::SetText(TeachTipsLab.get(), msg);
  if (!box) return;
  // A tip may arrive while the previous one is still scaling in. The old tween has to be stopped
  // before the scale is reset, or both would write the box's scale at once.
  pm::DOTween::Kill(box);
  box->SetLocalScale(pm::Vector3(0.0f));
  pm::DOScale(box, 1.0f, kTipScaleTime).SetEase(pm::Ease::InOutCirc);
}

// A null term leaves the tip box exactly as it was, so a step without a tip relies on an earlier
// HideAll. Without a localization service the raw term is shown.
void TeachManager::ShowTerm(const char* term) {
  if (!term) return;
  auto* loc = pm::Services::Get().localization.get();
  ShowTips(loc ? loc->Get(term) : std::string(term));
}

// Nulls, trigger volumes and farm items pass through unchanged. Otherwise the nearest trigger
// among the next kSpotLevels parents wins, and with none there the target itself is used.
pm::Node* TeachManager::Spot(pm::Node* target) {
  // A pad's label anchor or marker sits just under its volume.
  if (!target || IsVolume(target) || target->GetComponent<FarmItem>()) return target;
  pm::Node* up = target->parent();
  for (int i = 0; i < kSpotLevels && up; ++i, up = up->parent())
    if (IsVolume(up)) return up;
  return target;
}

// Takes the first pile that can be taken and lies less than kSameSpot from the anchor, so a pile
// dropped elsewhere on the map is not mistaken for the starting one.
pm::Node* TeachManager::StartingPile(Map& m) {
  pm::Node* anchor = m.giveCoin.get();
  if (!anchor) return nullptr;
  for (GiveCoin* pile : CoinPiles::Of(*m.node()).piles())
    if (pile->canTake && pm::Vec::Distance(pile->node()->position(), anchor->position()) < kSameSpot)
      return pile->node();
  return anchor;
}

pm::Node* TeachManager::MachineIn(Machine* m) { return m ? VolumeOf(m->inCollider, m->rawNode.get()) : nullptr; }
pm::Node* TeachManager::MachineOut(Machine* m) { return m ? VolumeOf(m->outCollider, m->outNode.get()) : nullptr; }

// Replaces the previous guidance in one go. The name is kept as a bare pointer, so it must outlive
// the step, as string literals do. A null target still shows the tip, just without arrows.
void TeachManager::Guide(const char* name, pm::Node* target, const char* term) {
  running_ = name;
  SetArrowTarget(Spot(target));
  ShowTerm(term);
}

// Overwrites whatever the slot held. The callback sits in GameSet, outside this component, so it
// holds a handle and checks it instead of capturing a plain this.
void TeachManager::Arm(Slot slot, Step fn) {
  GameSet::Instance().*slot = [me = pm::Handle<TeachManager>::From(this), fn] {
    // Completions may clear the slot that runs them: nothing captured is
    // used after the call.
    if (TeachManager* t = me.get()) (t->*fn)();
  };
}

void TeachManager::Clear(Slot slot) { GameSet::Instance().*slot = nullptr; }

Map* TeachManager::CurrentMap() {
  GameManagerHooks* door = GameManagerHooks::Current();
  return door ? door->nowMap.get() : nullptr;
}

// Run by steps 1 to 9 before they call Guide, so that the markers of the map, its first machine
// and its first farm do not compete with the step's own. Teach_10 raises the first two again.
void TeachManager::MarkersDown(Map& map) {
  map.SetUpUIState(false);
  if (Machine* m = FirstMachine(map)) m->SetUpUIState(false);
  if (Farm* f = map.FarmAt(0)) f->SetUpUIState(false);
}

// Saves on each call, even if the flag was already set, so a step finished twice does no harm.
void TeachManager::Finish(int number) {
  GameSet& g = GameSet::Instance();
  if (bool* flag = g.userData.teachData.Step(number)) *flag = true;
  g.SaveUserData();
}

// ---------------------------------------------------------------- start and resume

void TeachManager::CheckTeachState() {
  GameSet& g = GameSet::Instance();
  // Has to come before the branches below, because the steps they start arm their slots anew.
  g.CleanAllTeachCall();
  chickenWaiting_ = false;
  TeachData& t = g.userData.teachData;
  int level = g.userData.NowLevel;
  if (level == 0) {
    RunCheckOnFirstMap();
    return;
  }
  // Any later map means the first map's tutorial is behind the player.
  for (int n = 1; n <= 10; ++n) *t.Step(n) = true;
  g.SaveUserData();
  // Runs on every map after the first, since it also starts the pending first step. Its result
  // matters only for level 1, where pads stay hidden until the chain is done and the second
  // machine is open.
  bool chained = FirstStepsChain();
  if (level != 1) return;
  GameManagerHooks* door = GameManagerHooks::Current();
  if (!door) return;
  const MapLevelData& L = g.nowLevelData();
  if (chained || !L.machine2.isUnlock)
    door->HideSome();
  else
    door->ShowSome();
}

// Resumes at the first unfinished step. With all nine flags set it goes on to Teach_10, which
// returns at once if its own flag is set too.
void TeachManager::RunCheckOnFirstMap() {
  TeachData& t = GameSet::Instance().userData.teachData;
  // A switch, not a table of member pointers: GCC 12's bounds sanitizer
  // reports in-range reads of such a table as out of bounds.
  for (int n = 1; n <= 5; ++n)
    if (!t.Done(n)) {
      switch (n) {
        case 1: Teach_1(); break;
        case 2: Teach_2(); break;
        case 3: Teach_3(); break;
        case 4: Teach_4(); break;
        default: Teach_5(); break;
      }
      return;
    }
  // Steps 5 to 9 are one chain, redone from its start: the goods carried
  // are not saved. The cleared flags reach storage with the next save.
  for (int n = 6; n <= 9; ++n)
    if (!t.Done(n)) {
      // With steps 1 to 7 done and 8 open, flags 5, 6 and 7 are cleared. Without that Teach_5
      // would return at its first line and no guidance would start.
      for (int k = 5; k < n; ++k) *t.Step(k) = false;
      Teach_5();
      return;
    }
  Teach_10();
}

// Starts one step at most per call, in the order coins, machine, desk. An empty desk list counts
// as a desk still to open, and is tested first so that entry 0 is not read from it.
bool TeachManager::FirstStepsChain() {
  const MapLevelData& L = GameSet::Instance().nowLevelData();
  if (!L.takedMoney)
    OnlyTakeCoin();
  else if (!L.machine1.isUnlock)
    OnlyUnlockMachine1();
  else if (L.desk.empty() || !L.desk[0])
    OnlyUnlockDesk1();
  else
    return false;
  return true;
}

// ---------------------------------------------------------------- the first map's steps

void TeachManager::Teach_1() {
  if (GameSet::Instance().userData.teachData.Teach_1) return;
  // Set when the step starts: a player who quits before taking the coins
  // goes on at step 2 (the pile is taken by then or gone with the map).
  Finish(1);
  Map* m = CurrentMap();
  if (m) MarkersDown(*m);
  Guide("Teach_1", m ? StartingPile(*m) : nullptr, GameTerms::teach_1);
  Arm(&GameSet::Teach_1_Call, &TeachManager::Done_1);
  // Taken during the camera introduction: nothing would ever invoke the slot.
  if (GameSet::Instance().nowLevelData().takedMoney) Done_1();
}

// There is no Finish here because Teach_1 has already saved the flag. The slot cleared last is
// step 1's own, so what Teach_2 has just armed stays in place.
void TeachManager::Done_1() {
  HideAll();
  Teach_2();
  Clear(&GameSet::Teach_1_Call);
}

void TeachManager::Teach_2() {
  if (GameSet::Instance().userData.teachData.Teach_2) return;
  Map* m = CurrentMap();
  if (m) MarkersDown(*m);
  Guide("Teach_2", m ? NodeOf(m->machinesUnlock, 0) : nullptr, GameTerms::teach_2);
  Arm(&GameSet::Teach_2_Call, &TeachManager::Done_2);
  // An already opened machine completes the step on the spot. If the first desk is open as well,
  // Teach_2, Done_2, Teach_3, Done_3 and Teach_4 run nested in one call, and flag 3 is saved
  // before flag 2 as they return.
  if (GameSet::Instance().nowLevelData().machine1.isUnlock) Done_2();
}

void TeachManager::Done_2() {
  HideAll();
  Teach_3();
  Clear(&GameSet::Teach_2_Call);
  Finish(2);
}

void TeachManager::Teach_3() {
  if (GameSet::Instance().userData.teachData.Teach_3) return;
  Map* m = CurrentMap();
  if (m) MarkersDown(*m);
  Guide("Teach_3", m ? NodeOf(m->desks, 0) : nullptr, GameTerms::teach_3);
  Arm(&GameSet::Teach_3_Call, &TeachManager::Done_3);
  const auto& desk = GameSet::Instance().nowLevelData().desk;
  if (!desk.empty() && desk[0]) Done_3();
}

void TeachManager::Done_3() {
  HideAll();
  Teach_4();
  // Done_9 arms this same slot again for the second desk, so step 3's completion must be out of it
  // by then.
  Clear(&GameSet::Teach_3_Call);
  Finish(3);
}

// The one step without a slot or a tip: it ends through the callback given to LookSomeWhere, which
// checks the handle in case this component is gone by then.
void TeachManager::Teach_4() {
  if (GameSet::Instance().userData.teachData.Teach_4) return;
  Map* m = CurrentMap();
  if (m) MarkersDown(*m);
  pm::Node* item = m ? FirstFarmItem(*m) : nullptr;
  Guide("Teach_4", item, nullptr);
  GameManagerHooks* door = GameManagerHooks::Current();
  if (!door || !item) {
    // Nothing to fly to: the tour is over at once.
    Done_4();
    return;
  }
  door->LookSomeWhere(*item, [me = pm::Handle<TeachManager>::From(this)] {
    if (TeachManager* t = me.get()) t->Done_4();
  });
}

void TeachManager::Done_4() {
  HideAll();
  Teach_5();
  Finish(4);
}

void TeachManager::Teach_5() {
  if (GameSet::Instance().userData.teachData.Teach_5) return;
  Map* m = CurrentMap();
  if (m) MarkersDown(*m);
  // From here on the tip terms run one behind the steps: step 5 shows teach_4_EN, step 6
  // teach_5_EN, and so on up to step 10 with teach_9.
  Guide("Teach_5", m ? FirstFarmItem(*m) : nullptr, GameTerms::teach_4_EN);
  Arm(&GameSet::Teach_5_Call, &TeachManager::Done_5);
}

// The slot is cleared first so that another pick-up during the kWellDoneTime pause cannot start
// the pause again. Quitting within it leaves flag 5 set and 6 open, which RunCheckOnFirstMap turns
// back into a restart at step 5.
void TeachManager::Done_5() {
  Clear(&GameSet::Teach_5_Call);
  Finish(5);
  ShowTerm(GameTerms::teach_11_EN);
  ExtendFun::DelayDoSecond(this, kWellDoneTime, [me = pm::Handle<TeachManager>::From(this)] {
    TeachManager* t = me.get();
    if (!t) return;
    t->HideAll();
    t->Teach_6();
  });
}

void TeachManager::Teach_6() {
  if (GameSet::Instance().userData.teachData.Teach_6) return;
  Map* m = CurrentMap();
  Machine* machine = m ? FirstMachine(*m) : nullptr;
  if (m) MarkersDown(*m);
  Guide("Teach_6", MachineIn(machine), GameTerms::teach_5_EN);
  Arm(&GameSet::Teach_6_Call, &TeachManager::Done_6a);
}

// First half of step 6: the guidance goes away and a second slot is awaited. The flag is not set
// until Done_6b, so quitting in between redoes the chain from step 5.
void TeachManager::Done_6a() {
  HideAll();
  Clear(&GameSet::Teach_6_Call);
  Arm(&GameSet::Teach_6_2_Call, &TeachManager::Done_6b);
}

void TeachManager::Done_6b() {
  HideAll();
  Teach_7();
  Clear(&GameSet::Teach_6_2_Call);
  Finish(6);
}

void TeachManager::Teach_7() {
  if (GameSet::Instance().userData.teachData.Teach_7) return;
  Map* m = CurrentMap();
  Machine* machine = m ? FirstMachine(*m) : nullptr;
  if (m) MarkersDown(*m);
  Guide("Teach_7", MachineOut(machine), GameTerms::teach_6_EN);
  Arm(&GameSet::Teach_7_Call, &TeachManager::Done_7);
}

void TeachManager::Done_7() {
  HideAll();
  Teach_8();
  Clear(&GameSet::Teach_7_Call);
  Finish(7);
}

void TeachManager::Teach_8() {
  if (GameSet::Instance().userData.teachData.Teach_8) return;
  Map* m = CurrentMap();
  if (m) MarkersDown(*m);
  Guide("Teach_8", m ? NodeOf(m->desks, 0) : nullptr, GameTerms::teach_7_EN);
  Arm(&GameSet::Teach_8_Call, &TeachManager::Done_8a);
}

// Split in two like step 6: nothing is pointed at between the two slots, and flag 8 waits for the
// second one.
void TeachManager::Done_8a() {
  HideAll();
  Clear(&GameSet::Teach_8_Call);
  Arm(&GameSet::Teach_8_2_Call, &TeachManager::Done_8b);
}

void TeachManager::Done_8b() {
  HideAll();
  Teach_9();
  Clear(&GameSet::Teach_8_2_Call);
  Finish(8);
}

void TeachManager::Teach_9() {
  if (GameSet::Instance().userData.teachData.Teach_9) return;
  Map* m = CurrentMap();
  if (m) MarkersDown(*m);
  Guide("Teach_9", m ? NodeOf(m->desks, 0) : nullptr, GameTerms::teach_8);
  Arm(&GameSet::Teach_9_Call, &TeachManager::Done_9);
}

void TeachManager::Done_9() {
  HideAll();
  Clear(&GameSet::Teach_9_Call);
  // Saved before the desk hint below, which has no flag of its own: a restart from here on goes
  // straight to Teach_10.
  Finish(9);
  Map* m = CurrentMap();
  if (m) MarkersDown(*m);
  // Until the player can afford the machine's upgrade: open the next desk.
  Guide("Teach_9b", m ? NodeOf(m->desks, 1) : nullptr, GameTerms::teach_13);
  Arm(&GameSet::Teach_3_Call, &TeachManager::Done_Desk13);
  Arm(&GameSet::Teach_9_2_Call, &TeachManager::Done_9b);
}

// Teach_9_2_Call stays armed, so step 10 still follows after the desk is opened.
void TeachManager::Done_Desk13() {
  HideAll();
  Clear(&GameSet::Teach_3_Call);
  // The null test must come first, as a string_view cannot be built from null. The name is
  // compared so that a later step's name is not wiped.
  if (running_ && std::string_view(running_) == "Teach_9b") running_ = nullptr;
}

void TeachManager::Done_9b() {
  Teach_10();
  Clear(&GameSet::Teach_9_2_Call);
}

void TeachManager::Teach_10() {
  if (GameSet::Instance().userData.teachData.Teach_10) return;
  // Unlike the earlier steps, this one raises the markers of the map and the first machine,
  // because it points at the machine's own allUI; the farm's stay down. Without a map the tip and
  // the slot are still set up.
  if (Map* m = CurrentMap()) {
    m->SetUpUIState(true);
    if (Machine* machine = FirstMachine(*m)) machine->SetUpUIState(true);
    if (Farm* f = m->FarmAt(0)) f->SetUpUIState(false);
    Machine* machine = FirstMachine(*m);
    Guide("Teach_10", machine ? machine->allUI.get() : nullptr, GameTerms::teach_9);
  } else {
    Guide("Teach_10", nullptr, GameTerms::teach_9);
  }
  Arm(&GameSet::Teach_10_Call, &TeachManager::Done_10);
}

void TeachManager::Done_10() {
  HideAll();
  Clear(&GameSet::Teach_10_Call);
  Finish(10);
  // No step follows, so the name is reset here instead of being replaced by the next Guide.
  running_ = nullptr;
}
