#pragma once
#include <vector>

#include "platform/render/QuadBatch.h"

namespace pm {

class Font;
class RectTransform;
class Text;
struct GlyphQuad;
struct Rect;

// Appends the quads of every visible canvas, back to front, in screen
// pixels (origin bottom left).
void PaintUi(QuadBatch& out, const Font* font, int width, int height, std::vector<GlyphQuad>& scratch);

// Where PaintUi draws the text of `t` (on `rt`'s node): the screen box of its
// lines, in pixels (origin bottom left). False for an empty text or rect.
bool UiTextScreenRect(const Text& t, const RectTransform& rt, const Font& font, Rect& out);

}  // namespace pm
