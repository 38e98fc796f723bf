#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace pm {
class Engine;
class Node;
}  // namespace pm

namespace panmire {

// `joy DEG AMOUNT S`, `walk X Z` and `click PATH`: the UI driven through real
// pointer events.
void RegisterUiCommands();

// How long `walk` tries before it fails: enough for the slowest avatar to
// go the distance with room to go around a corner.
inline constexpr float kWalkBaseTimeout = 8.0f;
inline constexpr float kWalkTimeoutPerUnit = 0.6f;
float WalkTimeout(float distance);

// Empty when a press at `screen` would hit `target` or something inside it;
// otherwise why not, naming `what`.
std::string CheckReachable(pm::Engine& e, pm::Vector2 screen, const pm::Node* target, const std::string& what);

}  // namespace panmire
