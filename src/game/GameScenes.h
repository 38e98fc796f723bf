#pragma once

namespace pm {
class SceneManager;
}

// The prefab of the "Game" scene: camera rig, light, map holder, HUD and the scene controller.
inline constexpr const char* kGameScene = "scenes/Game";

// Registers the game's component types (and the game's dump keys).
void RegisterGameComponents();
// Registers the builders of the scenes "Load" and "Game".
void RegisterGameScenes(pm::SceneManager& scenes);
