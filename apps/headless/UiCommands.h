#pragma once

namespace panmire {

// `joy DEG AMOUNT S`, `walk X Z` and `click PATH`: the UI driven through real
// pointer events.
void RegisterUiCommands();

// How long `walk` tries before it fails: enough for the slowest avatar to
// go the distance with room to go around a corner.
inline constexpr float kWalkBaseTimeout = 8.0f;
inline constexpr float kWalkTimeoutPerUnit = 0.6f;
float WalkTimeout(float distance);

}  // namespace panmire
