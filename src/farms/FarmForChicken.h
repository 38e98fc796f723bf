#pragma once
#include <vector>

#include "farms/FedFarm.h"

// A chicken pen (FarmItemForChicken) fed at its "FarmRaw_Chicken" tray:
// each chicken eats one feed item at its own eating spot to grow.
class FarmForChicken : public FedFarm {
 public:
  std::vector<pm::Handle<pm::Node>> allEatPos;  // chicken i's eating spot
  pm::Handle<pm::Node> allNeedHideNode;         // hidden during camera moves

  void SetState() override;
  // Shows or hides allNeedHideNode (camera moves, tutorial).
  virtual void SetCanGive(bool can);

  void Deserialize(pm::PrefabReader& r) override;

 protected:
  // The tutorial waits for the first chicken to eat.
  void AfterEat() override;
};
