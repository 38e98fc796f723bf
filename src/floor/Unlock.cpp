/*
 * Runs a pad that sells a worker, waiter, machine or desk one coin at a time. Pay1 moves a coin
 * from the player's balance into the unlock record and has the map refresh its unlock states.
 * Price and amount paid are looked up anew by map, kind and index, so the number shown follows the
 * record. canShowTipsUI governs both the floating label and whether the pad takes coins.
 */
#include "floor/Unlock.h"

#include <algorithm>
#include <string>

#include "core/EnumField.h"
#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "core/NodeDisplay.h"
#include "core/PadMarker.h"
#include "core/PayStep.h"
#include "core/TipsUI.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace {

const char* TermOf(UnlockKind kind) {
  switch (kind) {
    case UnlockKind::Worker: return GameTerms::unLockWorker;
    case UnlockKind::Waiter: return GameTerms::unLockWaiter;
    case UnlockKind::Machine: return GameTerms::unLockMachine;
    case UnlockKind::Desk: return GameTerms::unLockDesk;
  }
  return "";
}

// Null without a scene controller or while it has no map, so callers test the result.
Map* CurrentMap() {
  GameManagerHooks* door = GameManagerHooks::Current();
  return door ? door->nowMap.get() : nullptr;
}

}  // namespace

void Unlock::Deserialize(pm::PrefabReader& r) {
  GetEnumByName(r, "kind", kind);
  r.Get("index", index);
  r.NodeRef("TipNode", TipNode);
  r.NodeRef("allUI", allUI);
  r.Ref("payNumLab", payNumLab);
  r.Ref("goodIma", goodIma);
}

// ---------------------------------------------------------------- price

int Unlock::MapIndex() const {
  Map* map = CurrentMap();
  // Without a map in the scene, the player's current level stands in as the index.
  return map ? map->mapIndex : GameSet::Instance().userData.NowLevel;
}

int Unlock::Price() const {
  GameSet& g = GameSet::Instance();
  return g.matter ? g.matter->CheckUnlockPay(MapIndex(), kind, index) : -1;
}

int Unlock::Paid() const {
  GameSet& g = GameSet::Instance();
  return g.matter ? g.matter->CheckUserUnlockPay(MapIndex(), kind, index) : -1;
}

// Price 100 with 30 paid leaves 70. Without the asset both are -1, which leaves 0.
int Unlock::Left() const { return std::max(0, Price() - Paid()); }

bool Unlock::TakesCoins() const { return node()->activeInHierarchy() && canShowTipsUI; }

// ---------------------------------------------------------------- paying

void Unlock::PayStart() { PadMarker::Press(allUI.get()); }
void Unlock::PayEnd() { PadMarker::Release(allUI.get()); }

void Unlock::Pay1() {
  GameSet& g = GameSet::Instance();
  UserData& u = g.userData;
  int map = MapIndex();
  // The range test has to precede the indexing below, as MapIndex may name a level with no record.
  if (u.Coin <= 0 || !g.matter || map < 0 || map >= static_cast<int>(u.allMapLevelData.size())) return;
  // Points into the saved record itself, so the increment below is the payment.
  int* paid = u.allMapLevelData[static_cast<size_t>(map)].unlockData.Entry(kind, index);
  // A complete pad takes nothing more, even while it is still on show.
  if (!paid || *paid >= Price()) return;
  PayStep::CoinFeedback(TipNode.get());
  ++*paid;
  // These hooks run for each coin, not only the last, and before the coin leaves the balance.
  if (kind == UnlockKind::Worker && g.Teach_UnlockWorker) g.Teach_UnlockWorker();
  if (kind == UnlockKind::Waiter && g.Teach_UnlockWaiter) g.Teach_UnlockWaiter();
  u.Coin -= 1;
  // The payment is in the record now; the scene controller's autosave writes
  // it within a second, so a half-paid pad keeps what it got.
  if (Map* m = CurrentMap()) m->SetAllUnlockState();
}

// ---------------------------------------------------------------- look

void Unlock::Start() {
  tipsUINode = TipsUI::Create(TermOf(kind));
  ShowDish();
}

void Unlock::ShowDish() {
  pm::SpriteRenderer* sign = goodIma.get();
  if (!sign) return;
  Map* map = CurrentMap();
  // Only a machine pad looks for a dish; for other kinds, or with no such machine, the sign is
  // hidden below.
  Machine* machine = kind == UnlockKind::Machine && map ? map->MachineAt(index) : nullptr;
  GameSet& g = GameSet::Instance();
  const AllGoods* dish = machine && g.matter ? g.matter->CheckGood(machine->outKind) : nullptr;
  if (dish) sign->SetSprite(dish->headIma.name);
  NodeDisplay::Show(sign->node(), dish != nullptr);
}

void Unlock::OnEnable() {
  // The label has a node of its own and is switched along with the pad. The handle is empty until
  // Start creates the label, hence the test.
  if (TipsUI* t = tipsUINode.get()) NodeDisplay::Show(t->node(), true);
}

void Unlock::OnDisable() {
  if (TipsUI* t = tipsUINode.get()) NodeDisplay::Show(t->node(), false);
}

void Unlock::SetUpUIState(bool isShow) {
  PadMarker::SetShown(node(), isShow, kHiddenHeight);
  // Also read by TakesCoins, so a lowered pad takes no coins.
  canShowTipsUI = isShow;
}

void Unlock::Update() {
  if (TipsUI* t = tipsUINode.get()) t->Follow(TipNode.get(), canShowTipsUI);
}

void Unlock::FixedUpdate() { NodeDisplay::SetText(payNumLab.get(), std::to_string(Left())); }
