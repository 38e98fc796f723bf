#pragma once
#include "floor/PayPad.h"
#include "platform/engine/Component.h"

class Goods;

// The map's supply truck: brings raw goods ("Truck") and has an upgrade pad ("TruckUp").
class Truck : public pm::Component, public PayPad {
 public:
  // Applies the saved level (scene start, after every object has started).
  virtual void SetState() = 0;
  // Hands out one unloaded item; null when there is none.
  virtual Goods* TakeOne() = 0;
};
