#pragma once
#include "core/GameEnums.h"
#include "floor/PayPad.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Node;
}

// A pad that opens one station once its price is paid (tag "Unlock"). The map
// shows and hides it by its kind and index; the avatar pays into it.
class Unlock : public pm::Component, public PayPad {
 public:
  UnlockKind kind = UnlockKind::Desk;
  int index = 0;  // which machine (0-2) or desk (0-7); unused for staff
  pm::Handle<pm::Node> TipNode;
  pm::Handle<pm::Node> allUI;

  // Worker and waiter pads: shown or hidden with the other pads.
  virtual void SetUpUIState(bool isShow) = 0;
};
