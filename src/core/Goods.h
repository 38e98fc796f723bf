#pragma once
#include "core/GameEnums.h"
#include "platform/engine/Component.h"

// Marks a scene object as one carried goods item; the item has no other state.
class Goods : public pm::Component {
 public:
  AllGoodsKind kind = AllGoodsKind::box;

  // Reads a goods kind by name from prefab field `key`, if present; an
  // unknown name is an error of the prefab.
  static void ReadKind(pm::PrefabReader& r, const char* key, AllGoodsKind& out);

  void Deserialize(pm::PrefabReader& r) override;
};
