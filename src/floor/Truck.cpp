/*
 * Runs the supply truck as a chain of callbacks: the end of the drive opens the door, the end of
 * that clip starts unloading, each landing starts the next jump, and the drive out ends in CarMove
 * again. Goods holds the load and OutGoods the stack; an item changes lists when it lands, not
 * when it jumps. A completed upgrade calls SetState, which applies the new level and starts the
 * chain afresh.
 */
#include "floor/Truck.h"

#include <algorithm>
#include <string>

#include "core/EnumField.h"
#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "core/Goods.h"
#include "core/NodeDisplay.h"
#include "core/PadMarker.h"
#include "core/TipsUI.h"
#include "core/aniState.h"
#include "platform/anim/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Tween.h"
#include "platform/physics/Collider.h"
#include "platform/render/TextMesh.h"

// ---------------------------------------------------------------- content

void Truck::Deserialize(pm::PrefabReader& r) {
  r.NodeRef("carNode", carNode);
  r.Ref("carAni", carAni);
  r.NodeRef("carStartPos", carStartPos);
  r.NodeRef("carEndPos", carEndPos);
  r.NodeRefLists("allSkin", skinNodes_);
  r.NodeRefList("allGoodsPos", allGoodsPos);
  r.NodeRef("GoodsNode", GoodsNode);
  r.NodeRefList("allOutGoodsPos", allOutGoodsPos);
  r.NodeRef("OutGoodsNode", OutGoodsNode);
  r.NodeRef("AIPos", AIPos);
  GetEnumByName(r, "outKind", outKind);
  PadMarker::ReadFields(r, TipNode, allUI, canUpNode, maxNode, payNumLab, levelNumLab);
  r.Ref("payCollider", payCollider);
}

void Truck::Awake() {
  // SetState reads allSkin, so the lists read by Deserialize are moved into it here, before any
  // trip.
  allSkin.assign(skinNodes_.size(), {});
  for (size_t i = 0; i < skinNodes_.size(); ++i) allSkin[i].allNode = skinNodes_[i];
}

void Truck::Start() { tipsUINode = TipsUI::Create(GameTerms::upTruck); }

// ---------------------------------------------------------------- level

MapData* Truck::Record() const {
  GameSet& g = GameSet::Instance();
  return g.isLoad ? &g.nowLevelData().truck : nullptr;
}

const TruckConfig* Truck::LevelConfig(int level) const {
  GameSet& g = GameSet::Instance();
  if (!g.matter || g.matter->allTruckConfig.empty()) return nullptr;
  const auto& list = g.matter->allTruckConfig;
  // An empty list has returned above, since clamp needs an upper bound of at least 0. Level 5 with
  // 3 records uses the last, index 2.
  return &list[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(list.size()) - 1))];
}

void Truck::SetState() {
  MapData* r = Record();
  const TruckConfig* c = r ? LevelConfig(r->level) : nullptr;
  if (!c) {
    pm::Log::Error("Truck: ", node()->Path(), " has no saved record or no truck levels in the asset; it does not run");
    return;
  }
  // Copied before CarMove because Load reads goodMax from it and DriveTo reads speed.
  config = *c;
  ClearLoad();
  // Everything is hidden before the level's own parts are shown, so a part listed for several
  // levels ends up visible.
  for (auto& look : allSkin)
    for (auto& n : look.allNode)
      if (pm::Node* part = n.get()) NodeDisplay::Show(part, false);
  size_t level = static_cast<size_t>(std::clamp(r->level, 0, static_cast<int>(allSkin.size()) - 1));
  if (level < allSkin.size())
    for (auto& n : allSkin[level].allNode)
      if (pm::Node* part = n.get()) NodeDisplay::Show(part, true);
  CarMove();
}

// ---------------------------------------------------------------- trip

void Truck::ClearLoad() {
  // The member Goods hides the class of that name, hence ::Goods for the type.
  for (auto& h : Goods)
    if (::Goods* g = h.get()) pm::Destroy(g->node());
  Goods.clear();
}

void Truck::CarMove() {
  pm::Node* car = carNode.get();
  const pm::Node* start = carStartPos.get();
  if (!car || !start) return;
  // A trip cut short with the door open (an upgrade) shuts it on the way in,
  // with nothing to call at the end.
  bool doorOpen = phase == Phase::opening || phase == Phase::unloading || phase == Phase::closing;
  // doorOpen has to be worked out before this line overwrites the phase of the old trip.
  phase = Phase::loading;
  if (aniState* a = carAni.get()) {
    // Cleared before any clip is stopped or played, or the close clip below could call the old
    // trip's next step.
    a->AniCall = nullptr;
    if (pm::Animation* clip = a->ani.get()) {
      clip->Stop();
      if (doorOpen) clip->Play(kCloseClip);
    }
  }
  // The old drive must end before the car is put back at the start, or its tween would go on
  // moving the car and then call its own next step.
  pm::DOTween::Kill(car);
  car->SetPosition(start->position());
  ClearLoad();
  // Landed items were moved under OutGoodsNode, when that is set, so this sweep leaves the stack
  // alone.
  if (pm::Node* parent = GoodsNode.get())
    for (const auto& child : parent->children()) pm::Destroy(child.get());
  Load();
  phase = Phase::drivingIn;
  DriveTo(carEndPos.get(), [this] {
    phase = Phase::opening;
    PlayClip(kOpenClip, [this] {
      phase = Phase::unloading;
      DealGoods([this] { Unloaded(); });
    });
  });
}

void Truck::Load() {
  GameSet& g = GameSet::Instance();
  const AllGoods* kind = g.matter ? g.matter->CheckGood(outKind) : nullptr;
  pm::Node* parent = GoodsNode.get();
  if (!kind || !parent || allGoodsPos.empty()) {
    pm::Log::Error("Truck: ", node()->Path(), " cannot load ", EnumName(outKind),
                   kind ? " (no load slots)" : " (no such goods)");
    return;
  }
  for (int i = 0; i < config.goodMax; ++i) {
    pm::Node* n = kind->body.Instantiate(parent);
    ::Goods* item = n ? n->GetComponent<::Goods>() : nullptr;
    // A prefab without a Goods component ends the loading; the items made so far stay as a smaller
    // load.
    if (!item) {
      if (n) pm::Destroy(n);
      return;
    }
    // The content gives a slot to every item of the largest load; a shorter
    // list stacks the rest on the same slots rather than losing them.
    size_t k = allGoodsPos.size();
    const pm::Node* slot = allGoodsPos[static_cast<size_t>(i) % k].get();
    pm::Vector3 at = slot ? slot->position() : parent->position();
    // With 4 slots, item 9 goes to slot 1 in layer 2, which is 1.2 above the slot.
    at.y += kLayerHeight * static_cast<float>(static_cast<size_t>(i) / k);
    n->SetPosition(at);
    Goods.push_back(pm::Handle<::Goods>::From(item));
  }
}

void Truck::DriveTo(const pm::Node* to, std::function<void()> then) {
  pm::Node* car = carNode.get();
  if (!car || !to) return;
  pm::Vector3 target = to->position();
  float distance = pm::Vec::Distance(car->position(), target);
  // A distance of 12 at speed 4 takes 3 s. A speed of 0 or less gives time 0 instead of a division
  // by zero.
  float time = config.speed > 0 ? distance / config.speed : 0;
  pm::DOMove(car, target, time).SetEase(pm::Ease::Linear).OnComplete(std::move(then));
}

void Truck::PlayClip(const char* clip, std::function<void()> then) {
  aniState* a = carAni.get();
  pm::Animation* anim = a ? a->ani.get() : nullptr;
  if (!anim) {
    // Without its clips the truck would stand still for good.
    pm::Log::Error("Truck: ", node()->Path(), " has no door animation; it skips \"", clip, "\"");
    then();
    return;
  }
  // Stored before Play so that the callback is in place when the clip's end event arrives.
  a->AniCall = std::move(then);
  anim->Play(clip);
}

void Truck::Unloaded() {
  // Set before PlayClip, which calls Closed at once when there is no animation; set afterwards, it
  // would overwrite drivingOut.
  phase = Phase::closing;
  PlayClip(kCloseClip, [this] { Closed(); });
}

void Truck::Closed() {
  phase = Phase::drivingOut;
  DriveTo(carStartPos.get(), [this] { CarMove(); });
}

pm::Vector3 Truck::StackPoint(size_t i) const {
  size_t k = allOutGoodsPos.size();
  const pm::Node* slot = k ? allOutGoodsPos[i % k].get() : nullptr;
  pm::Vector3 at = slot ? slot->position() : OutGoodsNode ? OutGoodsNode->position() : node()->position();
  // The height is counted from world 0, not from the slot: item 9 with 4 slots lies at 1.2.
  // Without slots each item gets a layer of its own.
  at.y = kLayerHeight * static_cast<float>(k ? i / k : i);
  return at;
}

void Truck::DealGoods(std::function<void()> call) {
  while (!Goods.empty() && !Goods.back()) Goods.pop_back();
  // A full stack ends the unloading as well. What is left stays in Goods, rides out, and is
  // destroyed by ClearLoad when the next trip begins.
  if (Goods.empty() || static_cast<int>(OutGoods.size()) >= config.goodOutMax) {
    call();
    return;
  }
  ::Goods* item = Goods.back().get();
  // The item stays in Goods during its jump, so a restart in that time destroys it with the rest
  // of the load. Its landing point is fixed at take-off from the current stack size.
  pm::DOJump(item->node(), StackPoint(OutGoods.size()), kJumpHeight, 1, kJumpTime)
      .OnComplete([this, h = pm::Handle<::Goods>::From(item), call = std::move(call)]() mutable {
        ::Goods* landed = h.get();
        // The item was destroyed in flight. Stopping here without `call` keeps a dropped trip from
        // closing the door of the new one.
        if (!landed) return;
        if (pm::Node* parent = OutGoodsNode.get()) landed->node()->SetParent(parent, true);
        // Added before DealGoods runs again, so the limit check and the next landing point count
        // this item.
        OutGoods.push_back(h);
        auto it = std::find(Goods.begin(), Goods.end(), h);
        if (it != Goods.end()) Goods.erase(it);
        DealGoods(std::move(call));
        // Carriers may have taken items during the jump, which leaves this one too high; laying
        // out the stack closes the gap. The item now in the air is not in OutGoods and is not
        // touched.
        SetAllGoodPos();
      });
}

::Goods* Truck::TakeOne() {
  // Dead handles on top are dropped until a live item turns up. The item returned is no longer in
  // OutGoods, so later layouts leave it alone.
  while (!OutGoods.empty()) {
    ::Goods* g = OutGoods.back().get();
    OutGoods.pop_back();
    if (g) {
      SetAllGoodPos();
      return g;
    }
  }
  return nullptr;
}

void Truck::SetAllGoodPos() {
  for (size_t i = 0; i < OutGoods.size(); ++i)
    if (::Goods* g = OutGoods[i].get()) {
      g->node()->SetPosition(StackPoint(i));
      g->node()->SetLocalRotation(pm::Quat::Identity());
    }
}

// ---------------------------------------------------------------- upgrade pad

int Truck::Left() const {
  const MapData* r = Record();
  const TruckConfig* c = r ? LevelConfig(r->level) : nullptr;
  return c && !isMax ? std::max(0, c->upPay - r->pay) : 0;
}

HandOver Truck::Spots() const {
  HandOver h;
  if (AIPos) h.out = AIPos->position();
  return h;
}

bool Truck::TakesCoins() const {
  const pm::Collider* volume = payCollider.get();
  return volume && volume->node()->activeInHierarchy() && !isMax && pay.shown();
}

void Truck::SetUIState() {
  const MapData* r = Record();
  GameSet& g = GameSet::Instance();
  if (!r || !g.matter) return;
  // With 3 levels the top is level 2. Left reads isMax, so this comes before it.
  isMax = r->level >= static_cast<int>(g.matter->allTruckConfig.size()) - 1;
  Shown now{r->level, Left(), isMax};
  if (now.level == shown_.level && now.left == shown_.left && now.max == shown_.max) return;
  shown_ = now;
  PadMarker::ShowLevel(canUpNode.get(), maxNode.get(), levelNumLab.get(), payNumLab.get(), r->level, now.left, isMax);
}

void Truck::SetTipState() {
  if (TipsUI* t = tipsUINode.get()) t->Follow(TipNode.get(), true, 0, kLabelDistance);
}

void Truck::PayStart() { pay.Tread(allUI.get(), true); }
void Truck::PayEnd() { pay.Tread(allUI.get(), false); }

void Truck::Pay1() {
  MapData* r = Record();
  const TruckConfig* c = r ? LevelConfig(r->level) : nullptr;
  if (!c) return;
  if (!pay.Pay1(c->upPay, r->pay, TipNode.get(), isMax || PayStep::AvatarRefuses())) return;
  // Part payments end here; the level-up waits until the record covers the full price.
  if (r->pay < c->upPay) return;
  pay.LevelUp(this, r->pay, r->level, payCollider.get(), "truck_level");
  // Applies the new level and cuts the running trip short, whatever its phase.
  SetState();
}
