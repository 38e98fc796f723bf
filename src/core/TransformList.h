#pragma once
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"

// A group of model nodes (the truck's looks per level).
class TransformList {
 public:
  std::vector<pm::Handle<pm::Node>> allNode;
};
