#pragma once
#include <vector>

#include "platform/render/QuadBatch.h"

namespace pm {

class Font;
struct GlyphQuad;

// Appends the quads of every visible canvas, back to front, in screen
// pixels (origin bottom left).
void PaintUi(QuadBatch& out, const Font* font, int width, int height, std::vector<GlyphQuad>& scratch);

}  // namespace pm
