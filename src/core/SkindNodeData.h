#pragma once
#include <string>

#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"

// One model in the skin panel's preview carousel.
class SkindNodeData {
 public:
  std::string id;
  pm::Handle<pm::Node> body;
};
