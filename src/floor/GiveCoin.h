#pragma once
#include "platform/engine/Component.h"

// A pile of coins on the floor (tag "GiveCoin"): the map's starting pile and
// coin gifts. The avatar collects it by standing in it.
class GiveCoin : public pm::Component {
 public:
  // Loads the pile with `coins` coins.
  virtual void SetState(int coins) = 0;
  // The avatar collects the pile.
  virtual void TakeMoney() = 0;
};
