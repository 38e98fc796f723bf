#include "farms/FarmAnimal.h"

#include <cmath>

#include "core/ExtendFun.h"
#include "core/GameManagerHooks.h"
#include "core/NodeDisplay.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Shape.h"

void FarmAnimal::Deserialize(pm::PrefabReader& r) {
  r.Ref("controller", controller);
  r.Get("MaxSpeed", MaxSpeed);
}

void FarmAnimal::Start() { TargetRot = node()->rotation(); }

void FarmAnimal::Grow(float time, AllGoodsKind yields) {
  bornTime = time;
  kind = yields;
  isReady = false;
}

void FarmAnimal::RunAway(const pm::Vector3& dangerPos) {
  if (!canChangeAngle) return;
  canChangeAngle = false;
  canChangeAngleTimer = kTurnCooldown;
  // Only the heading: a danger above or below would tip the animal over.
  pm::Vector3 away = node()->position() - dangerPos;
  away.y = 0;
  if (glm::length(away) < 1e-4f) return;
  TargetRot = pm::Quat::LookRotation(away) * pm::Quat::Euler(0, pm::Random::Range(-kFleeSpread, kFleeSpread), 0);
}

void FarmAnimal::CountDownAngle(float dt) {
  if (canChangeAngleTimer > 0) {
    canChangeAngleTimer -= dt;
  } else {
    canChangeAngle = true;
  }
}

void FarmAnimal::Walk(float speed, float dt) {
  pm::CharacterController* c = controller.get();
  if (!c) return;
  // A whole unit down keeps an animal on the floor; once it stands there a
  // token push does the same without the controller sliding down a unit in
  // small steps every step, and an animal standing on it need not move.
  bool grounded = c->isGrounded();
  if (grounded && speed * dt == 0) return;
  pm::Vector3 f = node()->forward() * (speed * dt);
  c->Move({f.x, grounded ? kHold : kFall, f.z});
}

void FarmAnimal::TurnToTarget() {
  pm::Node* n = node();
  pm::Quaternion now = n->rotation();
  // Turned already: leave the transform (and what follows it) untouched.
  if (std::fabs(glm::dot(now, TargetRot)) > kTurned) return;
  n->SetRotation(pm::Quat::Lerp(now, TargetRot, kTurnFactor));
}

void FarmAnimal::LookAhead(bool trayToo) {
  // What the ray sees only ever starts a flight, and none can start while
  // the last one's half second runs: the ray would be wasted.
  if (!canChangeAngle) return;
  pm::Node* n = node();
  pm::RaycastHit hit;
  if (!pm::Raycast(n->position() + pm::Vec::up * kRayHeight, n->forward(), kLookAhead, hit)) return;
  const std::string& tag = hit.collider->node()->tag;
  if (tag == kWallTag || (trayToo && tag == "FarmRaw_Chicken")) RunAway(hit.point);
}

bool FarmAnimal::AvatarDistance(float& d, pm::Vector3& at) const {
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Node* avatar = door ? door->PlayerNode() : nullptr;
  if (!avatar) return false;
  at = avatar->position();
  d = pm::Vec::Distance(node()->position(), at);
  return true;
}

void FarmAnimal::Respawn(pm::Node* spot, pm::Component* keeper) {
  auto back = [me = pm::Handle<FarmAnimal>::From(this), where = spot ? spot->handle() : pm::Handle<pm::Node>()] {
    FarmAnimal* a = me.get();
    if (!a) return;
    if (pm::Node* s = where.get()) a->node()->SetPosition(s->position());
    if (pm::CharacterController* c = a->controller.get()) c->SetEnabled(true);
    NodeDisplay::Show(a->node(), true);
  };
  if (pm::CharacterController* c = controller.get()) c->SetEnabled(false);
  NodeDisplay::Show(node(), false);
  if (keeper && keeper->isActiveAndEnabled())
    ExtendFun::DelayDoSecond(keeper, kRespawnDelay, back);
  else
    back();
}

bool FarmAnimal::LeftPen(pm::Collider* other) {
  if (!other || other->node()->tag != kPenTag) return false;
  pm::CharacterController* c = controller.get();
  if (!c || !c->registered()) return true;
  const pm::WorldShape& mine = c->worldShape();
  const pm::WorldShape& pen = other->worldShape();
  return !(mine.bounds.Overlaps(pen.bounds) && pm::OverlapWithinBounds(mine, pen));
}
