#pragma once

namespace pm {
class SceneManager;
}

// Registers the game's component types with the prefab registry.
void RegisterGameComponents();
// Registers the builders of the scenes "Load" and "Game".
void RegisterGameScenes(pm::SceneManager& scenes);
