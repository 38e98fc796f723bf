#pragma once
#include "core/GameEnums.h"

// One line of an order: a dish kind and how many are still wanted.
struct OrderData {
  AllGoodsKind kind = AllGoodsKind::box;
  int num = 0;
};
