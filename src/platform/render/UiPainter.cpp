#include "platform/render/UiPainter.h"

namespace pm {

void PaintUi(QuadBatch&, const Font*, int, int, std::vector<GlyphQuad>&) {}

}  // namespace pm
