#pragma once
#include "farms/FedFarm.h"

// A chicken pen fed with raw goods ("FarmRaw_Chicken").
class FarmForChicken : public FedFarm {
 public:
  // Shows or hides the nodes that ask for feed (tutorial camera moves).
  virtual void SetCanGive(bool isShow) = 0;
};
