#pragma once
#include "floor/PayPad.h"
#include "platform/engine/Component.h"

// A raw-goods producer of the map (crops or animals), with an upgrade pad
// ("FarmUp"). What the map, the carriers and the scene controller use of it.
class Farm : public pm::Component, public PayPad {
 public:
  // Builds the producers, then applies the saved level (scene start, after
  // every object has started, in this order).
  virtual void Init() = 0;
  virtual void SetState() = 0;
  // Shows or hides the upgrade pad (tutorial camera moves).
  virtual void SetUpUIState(bool isShow) = 0;
};
