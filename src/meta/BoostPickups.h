#pragma once
#include "platform/engine/Component.h"

// The boost pick-up spawners and offer panels of the game scene. The scene
// controller runs the spawners on every fixed step and forwards the avatar's
// pick-up zones to the panel openers.
class BoostPickups : public pm::Component {
 public:
  // One fixed step of each slot's spawner.
  virtual void DealAddCoin() = 0;
  virtual void DealDoubleCoin() = 0;
  virtual void DealMoreTake() = 0;
  // Open the offer panels.
  virtual void ShowAddCoinUIClick() = 0;
  virtual void ShowDoubleCoinUIClick() = 0;
  virtual void ShowMoreTakeUIClick() = 0;
  virtual void ShowAddEatSpeedUIClick() = 0;
  virtual void ShowAddDealSpeedUIClick() = 0;
};
