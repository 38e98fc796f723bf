#pragma once
#include <string>

#include "core/GameEnums.h"

// One lucky-wheel prize: value is the amount as text (gems, coins, cash);
// pr is its weight in the draw, 0 or less meaning never drawn.
class LuckPrice {
 public:
  AllLuckKind kind = AllLuckKind::Coin;
  std::string value;
  int pr = 0;
};

void ReadFields(JsonReader& r, LuckPrice& d);
