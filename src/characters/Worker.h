#pragma once
#include "characters/People.h"
#include "floor/PayPad.h"

// A hired worker: carries raw goods from farms and the truck to machines, with its own upgrade pad ("WorkerUp").
class Worker : public People, public PayPad {
 public:
  pm::Handle<pm::Node> TipNode;  // anchor of its upgrade label
  pm::Handle<pm::Node> allUI;    // its upgrade pad's marker

  // Shows or hides the upgrade pad (tutorial camera moves).
  virtual void SetUpUIState(bool isShow) = 0;
};
