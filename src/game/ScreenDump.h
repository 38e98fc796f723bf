#pragma once
#include <nlohmann/json_fwd.hpp>

class GameManager;

// The dump's "screen" section: the screen size and, for this frame, every
// HUD button and every text or order bubble drawn over the game, with its
// screen rectangle [x, y, w, h] in pixels from the top left. Rectangles come
// from the code that draws them (the UI painter's text boxes, the world
// labels' quads, the rects the label placement left), so a check can find
// what covers what without a picture. Texts inside a button belong to it.
nlohmann::json ScreenDump(const GameManager& gm);
