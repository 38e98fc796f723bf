#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Node;
}

// The extra nodes of an avatar skin model: its wheel parts (shown on wheeled
// levels only) and the point whose rotation the carry stack follows.
class PlayerSkin : public pm::Component {
 public:
  std::vector<pm::Handle<pm::Node>> allWheel;
  pm::Handle<pm::Node> takingNode;

  void Deserialize(pm::PrefabReader& r) override;
};
