#pragma once
#include <string>

#include "core/GameEnums.h"
#include "core/IconRef.h"
#include "platform/engine/Math.h"

// How one prize kind looks on the wheel: icon, icon scale and the
// localisation term of its label.
class LuckKindConfig {
 public:
  AllLuckKind kind = AllLuckKind::Coin;
  IconRef head;
  pm::Vector2 size{1, 1};
  std::string tips;
};

void ReadFields(JsonReader& r, LuckKindConfig& d);
