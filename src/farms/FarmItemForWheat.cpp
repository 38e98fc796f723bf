/*
 * Cycles a crop between ripe and regrowing: TakeOne loads timer with bornTime, and FixedUpdate
 * counts it down while hidden, then marks the crop ripe and starts the pop-up tween.
 */
#include "farms/FarmItemForWheat.h"

#include "core/Goods.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"

void FarmItemForWheat::SetState_Wheat(float time, AllGoodsKind k) {
  bornTime = time;
  kind = k;
  // Zero time left and not ready sends the next FixedUpdate straight to its ripening branch.
  timer = 0;
  isReady = false;
  pm::DOTween::Kill(node());
  ScaleTo(*node(), 1);
}

Goods* FarmItemForWheat::TakeOne() {
  if (!isReady) return nullptr;
  Goods* item = MakeItem(kind, *node());
  if (!item) return nullptr;
  isReady = false;
  timer = bornTime;
  // A crop taken while it still pops up would otherwise keep growing back into view.
  pm::DOTween::Kill(node());
  return item;
}

void FarmItemForWheat::FixedUpdate() {
  if (isReady) {
    ScaleTo(*node(), 1);
  } else if (timer > 0) {
    ScaleTo(*node(), 0);
    timer -= pm::Time::fixedDeltaTime();
  } else {
    isReady = true;
    pm::DOScale(node(), 1.0f, kPopTime).SetEase(pm::Ease::InOutBack);
  }
}
