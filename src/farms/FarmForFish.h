#pragma once
#include "farms/FedFarm.h"

// A fish pond fed with raw goods ("FarmRaw_Fish").
class FarmForFish : public FedFarm {};
