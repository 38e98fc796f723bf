#pragma once
#include <string>

#include "platform/engine/Math.h"

namespace pm {
class Engine;
class Node;
}  // namespace pm

namespace panmire {

// Empty when a press at `screen` would hit `target` or something inside it;
// otherwise why not, naming `what`.
std::string CheckReachable(pm::Engine& e, pm::Vector2 screen, const pm::Node* target, const std::string& what);

}  // namespace panmire
