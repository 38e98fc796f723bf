#pragma once
#include "core/PeopleConfig.h"

// One avatar level; haveWheel marks levels whose model rides on wheels.
class PlayerConfig : public PeopleConfig {
 public:
  bool haveWheel = false;
};

void ReadFields(JsonReader& r, PlayerConfig& d);
