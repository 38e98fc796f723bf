#pragma once
#include "farms/Farm.h"

// A run of free-range chickens (FarmItemForAutoChicken) that need no feed.
class FarmForAutoChicken : public Farm {
 public:
  void SetState() override;
};
