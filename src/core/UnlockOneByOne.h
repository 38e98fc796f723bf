#pragma once
#include "core/GameEnums.h"

// One pad in a map's reveal sequence.
class UnlockOneByOne {
 public:
  UnlockKind kind = UnlockKind::Desk;
  int index = 0;
};

void ReadFields(JsonReader& r, UnlockOneByOne& d);
