/*
 * Steps a hired staff member through idling, walking and standing. While targetPos is live a fixed
 * step walks or stands; once it is empty the step idles and asks DealTargetPos for the next
 * target, so that handle is what drives the cycle. The other half serves the upgrade pad: Pay1
 * works on the record State() returns, SetState copies that level's entry into config, and
 * SetUIState shows the result.
 */
#include "floor/Staff.h"

#include <algorithm>

#include "core/GameSet.h"
#include "core/Goods.h"
#include "core/MapLevelData.h"
#include "core/NodeDisplay.h"
#include "core/PadMarker.h"
#include "core/TipsUI.h"
#include "floor/Map.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/TextMesh.h"

void Staff::Deserialize(pm::PrefabReader& r) {
  People::Deserialize(r);
  r.Ref("nav", nav);
  PadMarker::ReadFields(r, TipNode, allUI, canUpNode, maxNode, payNumLab, levelNumLab);
  r.NodeRef("canUpAni", canUpAni);
  r.Ref("payCollider", payCollider);
}

void Staff::Start() {
  tipsUINode = TipsUI::Create(LabelTerm());
  SetState();
  SetNav(false);
}

// ---------------------------------------------------------------- level

MapData& Staff::State() {
  GameSet& g = GameSet::Instance();
  // Slots other than 0, and slot 0 before the save is loaded, work on fresh_, so what is paid
  // there stays in this object.
  if (SlotIndex() != 0 || !g.isLoad) return fresh_;
  return SavedState(g.nowLevelData());
}

bool Staff::IsHired() const {
  GameSet& g = GameSet::Instance();
  // isLoad is tested first because SavedState needs the loaded level data. The slot plays no part,
  // so staff of one kind share the flag.
  return g.isLoad && SavedState(g.nowLevelData()).isUnlock;
}

void Staff::SetState() {
  if (const PeopleConfig* c = LevelConfig(State().level)) config = *c;
}

int Staff::Left() const {
  const MapData& s = State();
  const PeopleConfig* c = LevelConfig(s.level);
  // With upPay 50 and pay 20 this gives 30; an overpaid level gives 0, not a negative number.
  return c && s.level < LevelCount() - 1 ? std::max(0, c->upPay - s.pay) : 0;
}

bool Staff::TakesCoins() const {
  const pm::Collider* volume = payCollider.get();
  return volume && volume->node()->activeInHierarchy() && !isMax && pay.shown();
}

// ---------------------------------------------------------------- fixed step

void Staff::FixedUpdate() {
  if (!IsHired()) {
    activity_ = Activity::off;
    SetUIState();
    return;
  }
  float dt = pm::Time::fixedDeltaTime();
  // Runs before targetPos is read, so a target given up here sends this same step to Idle.
  CheckTarget();
  if (pm::Node* target = targetPos.get()) {
    if (Arrived(*target))
      Stand(dt);
    else
      Walk(*target);
    // Having a target restarts the throw-away clock, so only an unbroken idle spell counts.
    throwTimer = 0;
  } else {
    Idle(dt);
  }
  Animate();
  SetUIState();
}

void Staff::Stand(float dt) {
  activity_ = Activity::standing;
  canDealGood = true;
  SetNav(false);
  Ani_speed = 0;
  waitTimer -= dt;
  // Dropping the target makes the next fixed step idle, which refills waitTimer and chooses again.
  if (waitTimer <= 0) targetPos = {};
}

void Staff::Walk(const pm::Node& target) {
  activity_ = Activity::walking;
  canDealGood = false;
  Ani_speed = 1;
  SetNav(true);
  if (pm::NavAgent* agent = nav.get()) {
    // Set on each walking step, so an upgrade paid for mid-walk changes the pace at the next step.
    agent->speed = config.moveSpeed;
    agent->SetDestination(WalkPoint(target));
  }
}

void Staff::Idle(float dt) {
  activity_ = Activity::idle;
  canDealGood = false;
  targetPos = pm::Handle<pm::Node>::From(DealTargetPos());
  SetNav(false);
  Ani_speed = 0;
  // Refilled while idle, so it is full on arrival: takeMax 4 gives 0.8 s of standing.
  waitTimer = static_cast<float>(config.takeMax) * kWaitPerItem;
  if (takingGoods.empty()) return;
  throwTimer += dt;
  // Past the limit the bin replaces even a target found earlier in this step.
  if (throwTimer <= kThrowAfter) return;
  // Nobody wants what it carries: into the bin, one item per exchange tick.
  if (Map* map = MapNow(); map && map->throwAIPos) targetPos = map->throwAIPos;
}

pm::Vector3 Staff::WalkPoint(const pm::Node& target) const { return target.position(); }

void Staff::SetNav(bool on) {
  pm::NavAgent* agent = nav.get();
  // Stand and Idle ask for this each step; the comparison limits the switch to real changes.
  if (agent && agent->enabled() != on) agent->SetEnabled(on);
}

void Staff::Animate() {
  if (pm::Animator* a = SendAnimator()) a->speed = config.aniSpeed;
}

pm::Node* Staff::Rotate(const std::vector<pm::Node*>& candidates, int& counter) {
  if (candidates.empty()) return nullptr;
  // The modulo keeps the index valid when the list changes size between calls: counter 5 with 3
  // candidates picks index 2, and the next call picks 0.
  pm::Node* pick = candidates[static_cast<size_t>(counter) % candidates.size()];
  ++counter;
  return pick;
}

bool Staff::Holds(AllGoodsKind kind) const { return Carried(kind) > 0; }

// ---------------------------------------------------------------- pad and label

void Staff::SetUIState() {
  const MapData& s = State();
  isMax = s.level >= LevelCount() - 1;
  Shown now{s.level, Left(), isMax};
  // Labels are rewritten only on a change. shown_ starts at level -1, so the first call draws
  // them.
  if (now.level == shown_.level && now.left == shown_.left && now.max == shown_.max) return;
  shown_ = now;
  PadMarker::ShowLevel(canUpNode.get(), maxNode.get(), levelNumLab.get(), payNumLab.get(), s.level, now.left, isMax);
}

void Staff::SetTipState() {
  if (TipsUI* t = tipsUINode.get()) t->Follow(TipNode.get(), IsHired() && canShowTipsUI && !isMax);
  NodeDisplay::Show(canUpAni.get(), !isMax);
}

void Staff::SetUpUIState(bool isShow) {
  pay.SetShown(allUI.get(), isShow, kHiddenPadHeight);
  canShowTipsUI = isShow;
}

void Staff::PayStart() { pay.Tread(allUI.get(), true); }
void Staff::PayEnd() { pay.Tread(allUI.get(), false); }

void Staff::Pay1() {
  MapData& s = State();
  const PeopleConfig* c = LevelConfig(s.level);
  if (!c) return;
  if (!pay.Pay1(c->upPay, s.pay, TipNode.get(), isMax || PayStep::AvatarRefuses())) return;
  if (s.pay < c->upPay) return;
  pay.LevelUp(this, s.pay, s.level, payCollider.get(), LevelEvent());
  // Must follow LevelUp, since it reads the level from the same record.
  SetState();
}
