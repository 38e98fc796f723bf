#pragma once
#include "core/GameEnums.h"
#include "core/IconRef.h"
#include "core/PrefabRef.h"

// One entry of the goods catalogue: the model an item is spawned from, its
// icon, and the coins one ordered item adds to a party's bill.
class AllGoods {
 public:
  AllGoodsKind kind = AllGoodsKind::box;
  PrefabRef body;
  IconRef headIma;
  int sellNum = 0;
};

void ReadFields(JsonReader& r, AllGoods& d);
