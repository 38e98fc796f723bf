#pragma once
#include <string>

#include "core/GameEnums.h"
#include "core/PrefabRef.h"

// One avatar skin: value is the gem price of a rock skin or the number of
// adverts to watch for an ad skin.
class SkinConfig {
 public:
  std::string id;
  PrefabRef GameBody;  // worn by the avatar
  PrefabRef UIBody;    // shown in the skin panel
  int value = 0;
  SkinKind kind = SkinKind::rock;
};

void ReadFields(JsonReader& r, SkinConfig& d);
