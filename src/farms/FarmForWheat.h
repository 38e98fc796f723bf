#pragma once
#include "farms/Farm.h"

// A field or grove of crops (FarmItemForWheat): wheat or oranges, taken
// straight off the plants, which regrow after BornTime seconds.
class FarmForWheat : public Farm {
 public:
  void SetState() override;
};
