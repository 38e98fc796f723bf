#pragma once
#include "core/GameEnums.h"
#include "platform/engine/Component.h"

// Marks a scene object as one carried goods item; the item has no other state.
class Goods : public pm::Component {
 public:
  AllGoodsKind kind = AllGoodsKind::box;

  void Deserialize(pm::PrefabReader& r) override;
};
