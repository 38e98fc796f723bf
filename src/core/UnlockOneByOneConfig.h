#pragma once
#include <vector>

#include "core/UnlockOneByOne.h"

// A map's pads in the order they are offered; the first not yet opened is
// the next one shown.
class UnlockOneByOneConfig {
 public:
  std::vector<UnlockOneByOne> config;
};

void ReadFields(JsonReader& r, UnlockOneByOneConfig& d);
