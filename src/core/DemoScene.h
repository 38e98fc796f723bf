#pragma once

namespace pm {
class Scene;
}

// A stand-in picture for the "Game" scene until the game's own scene
// controller and maps arrive: a lit, shadowed corner of a restaurant, a
// label and a button. The game issues replace this file.
void BuildDemoScene(pm::Scene& scene);
