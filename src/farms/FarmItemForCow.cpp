/*
 * Advances the cow's feeding on the fixed step. The timer grows while the pasture has feed and
 * accepts more output, keeps its value when either stops, and restarts after EatOne has taken an
 * item from the tray.
 */
#include "farms/FarmItemForCow.h"

#include "farms/FarmForCow.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"

void FarmItemForCow::Deserialize(pm::PrefabReader& r) { r.Ref("ani", ani); }

void FarmItemForCow::SetState_Cow(float time, AllGoodsKind k, FarmForCow* pasture) {
  bornTime = time;
  kind = k;
  father = pm::Handle<FarmForCow>::From(pasture);
  isReady = false;
}

void FarmItemForCow::Start() { TargetRot = node()->rotation(); }

void FarmItemForCow::FixedUpdate() {
  FarmForCow* pasture = father.get();
  auto eating = [pasture] { return pasture && pasture->canEatFood() && pasture->canOutGood(); };
  if (eating()) {
    eatTimer += pm::Time::fixedDeltaTime();
    if (eatTimer > bornTime && pasture->canEatFood()) {
      pasture->EatOne();
      eatTimer = 0;
    }
  }
  isReady = false;
  // Asked again after EatOne, so the animation stops on the very step that empties the tray.
  if (pm::Animator* a = ani.get()) a->SetBool("Eat", eating());
}
