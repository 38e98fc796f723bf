#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Node;
}

class Map;

// The tutorial controller. It registers itself in GameSet.teachManager when
// it starts; the scene controller and the map call it at the moments below.
class TeachManager : public pm::Component {
 public:
  // What the tutorial's arrow points at: a pad or volume to stand on, a farm
  // item to walk into, or the camera tour's spot; empty while it guides nothing.
  pm::Handle<pm::Node> PlayerTargetPos;

  // Start or resume the tutorial (once per scene start, after the camera introduction).
  virtual void CheckTeachState() = 0;
  // The free coin gift of the second map has been placed.
  virtual void TakeFreeCoin() = 0;
  // The map's contextual hints and its throw and next-level check (every fixed step).
  virtual void BuyableTeach(Map& map) = 0;
  virtual void CheckThrow(Map& map) = 0;
};
