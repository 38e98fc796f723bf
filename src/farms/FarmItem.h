#pragma once
#include "core/GameEnums.h"
#include "platform/engine/Component.h"

class Goods;

// One producer on a farm (a crop or an animal) whose ripe goods a carrier
// picks up by walking into it ("Farm").
class FarmItem : public pm::Component {
 public:
  bool isReady = false;
  AllGoodsKind kind = AllGoodsKind::wheat;

  // Hands out the ripe item; null when there is none.
  virtual Goods* TakeOne() = 0;
};
