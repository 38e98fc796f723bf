#pragma once
#include <vector>

#include "farms/FedFarm.h"

// A fish pond (FarmItemForFish) fed at its "FarmRaw_Fish" tray: each fish
// eats one feed item to show up and be caught.
class FarmForFish : public FedFarm {
 public:
  std::vector<pm::Handle<pm::Node>> allEatPos;  // where fish i comes back

  void SetState() override;
  void Deserialize(pm::PrefabReader& r) override;
};
