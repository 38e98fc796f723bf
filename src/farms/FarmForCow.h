#pragma once
#include "farms/FedFarm.h"

class Goods;

// A cow pasture fed with raw goods ("FarmRaw_Cow"); its milk is taken at "FarmOut_Cow".
class FarmForCow : public FedFarm {
 public:
  // Hands out one waiting milk item; null when there is none.
  virtual Goods* TakeOne() = 0;
};
