/*
 * Carries out a customer's walking, sitting and eating, each mirrored in the animator's "state"
 * through SetPose. The navigation agent moves the body on the way and tweens move it onto the
 * seat, so WalkTo and TakeSeat each shut off the other's mover. Eating spans three steps:
 * GiveGoods marks the customer busy, a delayed step starts the pose and effect, and the clip's
 * event reaches EndEating through the relay's AniCall. The later steps hold handles, since the
 * customer may be gone when they run.
 */
#include "floor/NPC.h"

#include "core/ExtendFun.h"
#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "core/Goods.h"
#include "core/NodeDisplay.h"
#include "core/aniState.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/nav/NavAgent.h"
#include "platform/render/ParticleSystem.h"

namespace {

pm::Quaternion FacingTo(const pm::Vector3& from, const pm::Vector3& to, bool& ok) {
  // Height is dropped, so the customer turns without tilting. The limit applies to the squared
  // length: 1e-8 means that points closer than 0.0001 on the floor give no direction, and ok turns
  // false.
  pm::Vector3 flat(to.x - from.x, 0, to.z - from.z);
  ok = glm::dot(flat, flat) > 1e-8f;
  return ok ? pm::Quat::LookRotation(flat) : pm::Quat::Identity();
}

}  // namespace

void NPC::Deserialize(pm::PrefabReader& r) {
  r.Ref("aniState", aniState);
  r.Ref("nav", nav);
  r.NodeRef("powerEff", powerEff);
  r.Ref("eatEff", eatEff);
}

pm::Animator* NPC::anitor() const {
  ::aniState* relay = aniState.get();
  return relay ? relay->anitor.get() : nullptr;
}

void NPC::SetPose(int state) {
  if (pm::Animator* a = anitor()) a->SetInteger("state", state);
  // Every pose but eating ends the effect, so a customer sent away in the middle of a dish stops
  // it too; starting it is left to GiveGoods.
  if (state != kEating)
    if (pm::ParticleSystem* e = eatEff.get(); e && e->isPlaying()) e->Stop();
}

float NPC::FlatDistanceTo(const pm::Vector3& point) const {
  pm::Vector3 p = node()->position();
  return glm::length(pm::Vector2(point.x - p.x, point.z - p.z));
}

void NPC::Awake() { SetPose(kWaiting); }

// ---------------------------------------------------------------- walking and sitting

void NPC::WalkTo(const pm::Vector3& destination) {
  // Leaving right after sitting down: the move onto the seat must not pull back.
  seatMove_.Kill();
  seatTurn_.Kill();
  if (pm::NavAgent* agent = nav.get()) {
    agent->SetEnabled(true);
    // Asked every step: only a new destination (or a forgotten path) needs the agent.
    if (!agent->hasPath() || agent->destination() != destination) agent->SetDestination(destination);
  }
  SetPose(kWalking);
}

void NPC::TakeSeat() {
  if (pm::NavAgent* agent = nav.get()) agent->SetEnabled(false);
  SetPose(kSeated);
  pm::Node* seat = posData.SitPos.get();
  // Callers may repeat this each step: a running move is left alone, and once position and facing
  // match no tween is started.
  if (!seat || seatMove_.IsActive()) return;
  pm::Node* n = node();
  pm::Vector3 at = seat->position();
  pm::Quaternion facing = seat->rotation();
  if (n->position() != at) seatMove_ = pm::DOMove(n, at, kSeatTime);
  if (pm::Quat::Angle(n->rotation(), facing) > 0.01f) seatTurn_ = pm::DORotateQuaternion(n, facing, kSeatTime);
}

void NPC::SetTrueRotation() {
  pm::Node* seat = posData.SitPos.get();
  if (!seat) return;
  pm::Node* n = node();
  // A turn that changed nothing changes nothing again while neither the
  // customer nor the seat has moved since: the same rotations in, the same out.
  const uint32_t mine = n->transformVersion(), theirs = seat->transformVersion();
  if (turnSettled_ && mine == settledVersion_ && theirs == settledSeatVersion_) return;
  n->SetRotation(pm::Quat::Lerp(n->rotation(), seat->rotation(), kTurnFactor));
  settledVersion_ = n->transformVersion();
  settledSeatVersion_ = seat->transformVersion();
  // An unchanged version after SetRotation means the turn had no effect; the early return above
  // then holds until either version moves on.
  turnSettled_ = settledVersion_ == mine;
}

void NPC::TurnTowards(const pm::Vector3& point) {
  if (!pm::Engine::Get().drawing()) return;
  bool ok = false;
  pm::Quaternion look = FacingTo(node()->position(), point, ok);
  if (ok) node()->SetRotation(pm::Quat::Lerp(node()->rotation(), look, kTurnFactor));
}

// ---------------------------------------------------------------- eating

void NPC::GiveGoods(Goods* target, std::function<void()> call) {
  // Set before the delay, so IsEating is already true during the 0.2 s in which the old pose still
  // shows.
  eatting = pm::Handle<Goods>::From(target);
  auto me = pm::Handle<NPC>::From(this);
  ExtendFun::DelayDoSecond(this, kEatDelay, [me, call = std::move(call)]() mutable {
    NPC* npc = me.get();
    if (!npc) return;
    if (::aniState* relay = npc->aniState.get())
      relay->AniCall = [me, call] {
        if (NPC* n = me.get()) n->EndEating(call);
      };
    npc->SetPose(kEating);
    if (pm::ParticleSystem* e = npc->eatEff.get()) e->Play();
  });
}

void NPC::EndEating(const std::function<void()>& call) {
  // Once per dish, whatever else the model's clips raise later.
  if (::aniState* relay = aniState.get()) relay->AniCall = nullptr;
  if (call) call();
  eatting.reset();
  SetPose(kSeated);
}

// ---------------------------------------------------------------- fixed step

void NPC::FixedUpdate() {
  GameManagerHooks* door = GameManagerHooks::Current();
  bool boost = door && door->isEatSpeed;
  NodeDisplay::Show(powerEff.get(), boost);
  GameSet* g = GameSet::Existing();
  // The two factors multiply: with the boost on and NPCAniSpeed at 1.5 the animator runs at 3.
  // Without a GameSet the second factor is 1.
  float speed = (boost ? kBoostSpeed : 1.0f) * (g ? g->NPCAniSpeed : 1.0f);
  if (pm::Animator* a = anitor()) a->speed = speed;
}
