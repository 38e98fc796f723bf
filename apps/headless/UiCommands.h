#pragma once
#include <string>

#include "headless/Script.h"
#include "platform/engine/Math.h"

namespace pm {
class Node;
}

namespace panmire {

class Runner;

// `joy DEG AMOUNT S`, `walk X Z` and `click PATH`: the UI driven through real
// pointer events.
void RegisterUiCommands();

// What `click` does to a node: refused ("" when it can be pressed) unless it
// is active, has a click handler and is what a press at its centre would hit.
std::string ClickNode(pm::Node& node, Runner& r, ScriptCommand::Ticker& ticker);
// What `walk` does: the movement joystick steers the avatar to the floor point (x, z).
std::string WalkTo(pm::Vector2 floor, Runner& r, ScriptCommand::Ticker& ticker);

}  // namespace panmire
