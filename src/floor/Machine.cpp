/*
 * Runs a cooking machine from raw item to finished dish, together with its paid upgrades.
 * GiveGoods puts an item on rawGoods, Cook starts the last one when the period ends, and the tween
 * chain of DealGoods finishes in Land, which adds the dish to outGoods for TakeOne. Between the
 * two stacks an item exists only as a count in dealing, so StartItem and Land have to be paired.
 * The saved record's level picks config in SetState, and Pay1 applies it again after a level-up.
 * Tween callbacks hold handles, because the machine or the dish may be gone when they run.
 */
#include "floor/Machine.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/EnumField.h"
#include "core/ExtendFun.h"
#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "core/Goods.h"
#include "core/NodeDisplay.h"
#include "core/PadMarker.h"
#include "core/TipsUI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace {

constexpr float kDishJumpHeight = 3.0f;

void Invoke(GameSet::Action GameSet::*slot) {
  GameSet& g = GameSet::Instance();
  if (g.*slot) (g.*slot)();
}

// A capacity as the language's default conversion writes it: a whole value
// without a decimal point ("6"), others to a float's seven digits ("6.5").
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

void SetIcon(pm::SpriteRenderer* sign, AllGoodsKind kind) {
  GameSet& g = GameSet::Instance();
  // A missing sign, asset or catalogue entry leaves the icon as it is.
  const AllGoods* goods = sign && g.matter ? g.matter->CheckGood(kind) : nullptr;
  if (goods && sign->sprite() != goods->headIma.name) sign->SetSprite(goods->headIma.name);
}

}  // namespace

// ---------------------------------------------------------------- content

void Machine::Deserialize(pm::PrefabReader& r) {
  GetEnumByName(r, "rawKind", rawKind);
  GetEnumByName(r, "outKind", outKind);
  r.NodeRefList("rawPos", rawPos);
  r.NodeRef("rawNode", rawNode);
  r.NodeRefList("outPos", outPos);
  r.NodeRef("outNode", outNode);
  r.Get("dataIndex", dataIndex);
  GetEnumByName(r, "machineKind", machineKind);
  r.NodeRef("AIGoodPos", AIGoodPos);
  r.NodeRef("AIOutGoodPos", AIOutGoodPos);
  r.Ref("headIma", headIma);
  r.Ref("rawHeadIma", rawHeadIma);
  PadMarker::ReadFields(r, TipNode, allUI, canUpNode, maxNode, payNumLab, levelNumLab);
  r.Ref("goodNumLab", goodNumLab);
  r.Ref("eff", eff);
  r.NodeRef("meshNode", meshNode);
  r.Ref("payCollider", payCollider);
  r.NodeRef("canUpAni", canUpAni);
  r.NodeRef("effNode", effNode);
  r.Ref("inCollider", inCollider);
  r.Ref("outCollider", outCollider);
}

void Machine::Awake() { NameVolumes(); }

void Machine::NameVolumes() {
  // Carriers read the machine's index from the names of its volumes.
  std::string name = std::to_string(dataIndex);
  // Only Awake calls this, so a dataIndex changed later would not reach the volumes' names.
  for (pm::Collider* c : {inCollider.get(), outCollider.get(), payCollider.get()})
    if (c) c->node()->name = name;
}

// ---------------------------------------------------------------- scene start

void Machine::Start() {
  tipsUINode = TipsUI::Create(GameTerms::upMachine);
  Init();
}

void Machine::OnEnable() {
  // The handle is empty until Start has created the label, hence the check here and in OnDisable.
  if (TipsUI* t = tipsUINode.get()) NodeDisplay::Show(t->node(), true);
}

void Machine::OnDisable() {
  // A hidden machine's label must not stay where it last was.
  if (TipsUI* t = tipsUINode.get()) NodeDisplay::Show(t->node(), false);
}

const std::vector<MachineConfig>* Machine::Levels() const {
  GameSet& g = GameSet::Instance();
  const auto* list = g.matter ? g.matter->MachineLevels(machineKind) : nullptr;
  // An empty list counts as no list, so callers may take size() - 1 as a valid last index.
  return list && !list->empty() ? list : nullptr;
}

MapData* Machine::Record() const {
  GameSet& g = GameSet::Instance();
  if (!g.isLoad) return nullptr;
  return g.nowLevelData().MachineRecord(dataIndex);
}

int Machine::MaxLevel() const {
  const auto* list = Levels();
  // With 5 configured levels the last is 4, but map 0 stops at min(1, 4) = 1. Without a list the
  // result is 0.
  int last = list ? static_cast<int>(list->size()) - 1 : 0;
  // The first map stops its machines early, whatever the list holds.
  return GameSet::Instance().userData.NowLevel == 0 ? std::min(kFirstMapMaxLevel, last) : last;
}

void Machine::SetState() {
  const auto* list = Levels();
  MapData* r = Record();
  if (!list || !r) {
    // The list being present means the record is what is missing. Either way config and timer keep
    // their earlier values.
    pm::Log::Error("Machine: ", node()->Path(), " has no ", list ? "saved record (dataIndex " : "configuration for ",
                   list ? std::to_string(dataIndex) + ")" : EnumName(machineKind), "; it does not cook");
    return;
  }
  int last = static_cast<int>(list->size()) - 1;
  if (r->level > last && !levelWarned_) {
    levelWarned_ = true;
    pm::Log::Warning("Machine: saved level ", r->level, " of ", node()->Path(), " is beyond its ", last + 1,
                     " configured levels; it works at the highest");
  }
  // Only the index is clamped, the record stays as saved: level 7 with 5 entries works with entry
  // 4, and a negative level with entry 0.
  config = (*list)[static_cast<size_t>(std::clamp(r->level, 0, last))];
  timer = config.dealTime;
  SetIcon(headIma.get(), outKind);
  SetIcon(rawHeadIma.get(), rawKind);
}

// ---------------------------------------------------------------- stacks

pm::Vector3 Machine::SlotPosition(const std::vector<pm::Handle<pm::Node>>& slots, const pm::Node* base, size_t i,
                                  float layerStep, bool withBaseHeight) {
  // With 4 slots, item 6 goes to slot 6 % 4 = 2 on layer 6 / 4 = 1. Without slots the items form a
  // single tower, one layer each.
  size_t n = slots.size();
  const pm::Node* slot = n ? slots[i % n].get() : nullptr;
  pm::Vector3 at = slot ? slot->position() : base ? base->position() : pm::Vector3(0.0f);
  float layer = n ? static_cast<float>(i / n) : static_cast<float>(i);
  // The slot gives only x and z; its own height is overwritten. Without the base height the layers
  // count from world height 0.
  at.y = (withBaseHeight && base ? base->position().y : 0.0f) + layerStep * layer;
  return at;
}

void Machine::Layout(std::vector<pm::Handle<Goods>>& stack, const std::vector<pm::Handle<pm::Node>>& slots,
                     const pm::Node* base) {
  // An item that no longer exists is skipped but keeps its index, so its place stays empty until
  // the entry is removed.
  for (size_t i = 0; i < stack.size(); ++i)
    if (Goods* g = stack[i].get()) {
      g->node()->SetPosition(SlotPosition(slots, base, i, kLayerStep));
      g->node()->SetLocalRotation(pm::Quat::Identity());
    }
}

void Machine::SetAllGoodPos() {
  Layout(rawGoods, rawPos, rawNode.get());
  Layout(outGoods, outPos, outNode.get());
}

// Items still flying in count too, since GiveGoods adds them at launch. The capacity is compared
// unrounded: 6.5 still admits a seventh item.
bool Machine::canGiveGood() const { return config.goodsMax > static_cast<float>(rawGoods.size()); }

void Machine::GiveGoods(Goods* target) {
  if (!target) return;
  // The target is worked out before the push, while size() is still the new item's index. An item
  // for layer 2 flies to 1.4 above the base, over the settled items, and SetAllGoodPos then lowers
  // it to 1.0.
  pm::Vector3 at = SlotPosition(rawPos, rawNode.get(), rawGoods.size(), kArriveLayerStep);
  rawGoods.push_back(pm::Handle<Goods>::From(target));
  pm::Node* n = target->node();
  if (pm::Node* parent = rawNode.get()) n->SetParent(parent, true);
  float t = GameSet::Instance().matter ? GameSet::Instance().matter->takeTime : 0.15f;
  pm::DOLocalRotate(n, pm::Vector3(0.0f), t);
  pm::DOMove(n, at, t).OnComplete([me = pm::Handle<Machine>::From(this)] {
    if (Machine* m = me.get()) m->SetAllGoodPos();
  });
}

Goods* Machine::TakeOne() {
  // Entries whose dish no longer exists are dropped on the way, so this can return null although
  // canTakeGood was true.
  while (!outGoods.empty()) {
    Goods* g = outGoods.back().get();
    outGoods.pop_back();
    if (g) return g;
  }
  return nullptr;
}

// ---------------------------------------------------------------- cooking

void Machine::FixedUpdate() {
  GameManagerHooks* door = GameManagerHooks::Current();
  bool boosted = door && door->isDealSpeed;
  Cook(boosted ? kBoostFactor : 1.0f);
  SetUIState();
  GameSet& g = GameSet::Instance();
  // On maps 0 and 1 this step leaves the upgrade marker alone; from map 2 on it follows the
  // record's first desk entry.
  if (g.isLoad && g.userData.NowLevel > 1) {
    const auto& desks = g.nowLevelData().desk;
    SetUpUIState(!desks.empty() && desks[0]);
  }
  NodeDisplay::Show(effNode.get(), boosted);
}

// The factor shortens only dealTime, not the fixed part: with dealTime 6 and otherAniTime 1.5 the
// period is 7.5 s, or 1.5 + 6 * 0.5 = 4.5 s boosted.
void Machine::Cook(float factor) {
  timer -= pm::Time::fixedDeltaTime();
  if (timer > 0) return;
  // The period restarts whether or not an item starts, so an item put into
  // an idle machine waits for the end of the current one.
  timer = otherAniTime + config.dealTime * factor;
  // Items in progress count as already on the output stack.
  if (rawGoods.empty() || config.outGoodsMax <= static_cast<float>(dealing + static_cast<int>(outGoods.size()))) return;
  // A dead entry is only removed here; the timer has already restarted, so the next item waits a
  // full period.
  if (Goods* top = rawGoods.back().get())
    DealGoods(top);
  else
    rawGoods.pop_back();
}

// The item leaves the stack before its object is destroyed. The jump lasts the full dealTime even
// when boosted, so a second dish can take off while the first is still in the air.
void Machine::DealGoods(Goods* target) {
  StartItem(target);
  Consume(target->node());
  pm::Node* parent = outNode.get();
  Goods* dish = MakeDish(parent ? parent->position() : node()->position());
  FlyToSlot(dish, kDishJumpHeight, config.dealTime);
}

void Machine::StartItem(Goods* raw) {
  auto it = std::find(rawGoods.begin(), rawGoods.end(), raw);
  if (it != rawGoods.end()) rawGoods.erase(it);
  // Counted even if the item was not found on the stack. A sequence that never reaches Land would
  // hold one place of outGoodsMax for good.
  ++dealing;
  // A gap below the item (given while it was on its way) closes.
  SetAllGoodPos();
}

void Machine::Consume(pm::Node* raw) {
  if (raw) pm::Destroy(raw);
}

Goods* Machine::MakeDish(const pm::Vector3& at) {
  GameSet& g = GameSet::Instance();
  const AllGoods* goods = g.matter ? g.matter->CheckGood(outKind) : nullptr;
  pm::Node* n = goods ? goods->body.Instantiate(outNode.get() ? outNode.get() : node()) : nullptr;
  Goods* dish = n ? n->GetComponent<Goods>() : nullptr;
  if (!dish) {
    // A model without a Goods component is of no use as a dish, so the instance is removed again.
    if (n) pm::Destroy(n);
    pm::Log::Error("Machine: no dish model for ", EnumName(outKind), " (", node()->Path(), " cooks nothing)");
    return nullptr;
  }
  n->SetPosition(at);
  return dish;
}

void Machine::FlyToSlot(Goods* dish, float height, float duration, bool withNodeHeight) {
  if (!dish) {
    // Without a dish the item still leaves the machine's count.
    Land(nullptr);
    return;
  }
  // The slot is chosen at take-off and ignores other dishes in flight, so two may aim at the same
  // one; Land lays the stack out again and corrects this.
  pm::Vector3 at = SlotPosition(outPos, outNode.get(), outGoods.size(), kLayerStep, withNodeHeight);
  pm::DOJump(dish->node(), at, height, 1, duration)
      .OnComplete([me = pm::Handle<Machine>::From(this), d = pm::Handle<Goods>::From(dish)] {
        // If the dish has vanished by now, Land receives null and still lowers the count.
        if (Machine* m = me.get()) m->Land(d.get());
      });
}

void Machine::Land(Goods* dish) {
  // This comes before the null check, so a failed dish frees its place on the output stack.
  --dealing;
  if (!dish) return;
  if (pm::Node* parent = outNode.get()) dish->node()->SetParent(parent, true);
  outGoods.push_back(pm::Handle<Goods>::From(dish));
  SetAllGoodPos();
  Invoke(&GameSet::Teach_6_2_Call);
}

void Machine::After(float seconds, std::function<void()> fn) { ExtendFun::DelayDoSecond(this, seconds, std::move(fn)); }

// ---------------------------------------------------------------- upgrade pad

int Machine::Left() const {
  const auto* list = Levels();
  const MapData* r = Record();
  if (!list || !r || r->level >= MaxLevel()) return 0;
  // A price of 100 with 40 paid leaves 60. The index needs no upper clamp, because the level is
  // below MaxLevel, which never exceeds the last entry.
  return std::max(0, (*list)[static_cast<size_t>(std::max(0, r->level))].upPay - r->pay);
}

HandOver Machine::Spots() const {
  // A spot that is not set falls back to the machine's own position.
  auto at = [this](const pm::Handle<pm::Node>& spot) { return spot ? spot->position() : node()->position(); };
  return {at(AIGoodPos), at(AIOutGoodPos)};
}

bool Machine::TakesCoins() const {
  const pm::Collider* volume = payCollider.get();
  return volume && volume->node()->activeInHierarchy() && !isMax && pay.shown();
}

void Machine::SetUIState() {
  const MapData* r = Record();
  if (!r || !Levels()) return;
  // Set before the early return, since TakesCoins and SetTipState read it whether or not the
  // labels change.
  isMax = r->level >= MaxLevel();
  Shown now{r->level, isMax ? 0 : Left(), static_cast<int>(rawGoods.size()), config.goodsMax, isMax};
  // Left() is never negative, so the initial -1 in shown_ makes the first pass write the labels.
  if (now.level == shown_.level && now.left == shown_.left && now.raw == shown_.raw &&
      now.goodsMax == shown_.goodsMax && now.max == shown_.max)
    return;
  shown_ = now;
  PadMarker::ShowLevel(canUpNode.get(), maxNode.get(), levelNumLab.get(), payNumLab.get(), r->level, now.left, isMax);
  NodeDisplay::SetText(goodNumLab.get(), std::to_string(now.raw) + "/" + Number(config.goodsMax));
}

void Machine::PayStart() { pay.Tread(allUI.get(), true); }
void Machine::PayEnd() { pay.Tread(allUI.get(), false); }

void Machine::Pay1() {
  const auto* list = Levels();
  MapData* r = Record();
  if (!list || !r) return;
  bool top = r->level >= MaxLevel();
  int price = (*list)[static_cast<size_t>(std::clamp(r->level, 0, static_cast<int>(list->size()) - 1))].upPay;
  // The level is checked afresh as well, because isMax is only as recent as the last SetUIState.
  bool refuses = isMax || top || PayStep::AvatarRefuses();
  if (!pay.Pay1(price, r->pay, TipNode.get(), refuses, kCoinTime)) return;
  Invoke(&GameSet::Teach_10_Call);
  // A step that does not complete the price ends here; the amount paid so far stays in the record.
  if (r->pay < price) return;
  pay.LevelUp(this, r->pay, r->level, payCollider.get(), "cooker_level");
  // This reads the record's level, so it has to follow LevelUp. It also restarts the cooking timer
  // with the new dealTime.
  SetState();
  ScaleAni();
}

// ---------------------------------------------------------------- look

void Machine::ScaleAni() {
  if (pm::ParticleSystem* e = eff.get()) e->Play();
  pm::Node* mesh = meshNode.get();
  if (!mesh) return;
  // A pop still running is stopped first, or two sequences would drive the same scale.
  pm::DOTween::Kill(mesh);
  mesh->SetLocalScale(pm::Vector3(1.0f));
  // The first tween goes from 1 to 1 and so just holds full size for 0.2 s; the second shrinks the
  // model to 0.79 in another 0.2 s.
  pm::DOTween::Sequence(mesh).Append(pm::DOScale(mesh, 1.0f, kPopTime)).Append(pm::DOScale(mesh, kMeshScale, kPopTime));
}

void Machine::SetUpUIState(bool isShow) {
  pay.SetShown(allUI.get(), isShow, kHiddenMarkerHeight);
  // Kept for SetTipState, which applies it to the label each frame.
  canShowTipsUI = isShow;
}

void Machine::SetTipState() {
  if (TipsUI* t = tipsUINode.get()) t->Follow(TipNode.get(), canShowTipsUI && !isMax);
  // Unlike the label, this node depends on isMax alone and ignores canShowTipsUI.
  NodeDisplay::Show(canUpAni.get(), !isMax);
}

void Machine::Update() { SetTipState(); }
