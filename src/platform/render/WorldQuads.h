#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/QuadBatch.h"

namespace pm {

class Camera;
class Font;
class RenderWorld;
class TextMesh;
struct GlyphQuad;
struct Rect;

// World labels (TextMesh) and sprites (SpriteRenderer) as one quad list,
// rebuilt only when a label, a sprite, its node, a sprite's cell or (for
// billboards) the camera's turn changed.
class WorldQuads {
 public:
  // True when the list changed (the GPU copy must follow).
  bool Build(RenderWorld& world, const Camera& cam, const Font* font);
  const QuadBatch& batch() const { return batch_; }
  // The next Build rebuilds whatever changed (a new world).
  void Invalidate() { signature_ = 0; }

 private:
  uint64_t Signature(RenderWorld& world, const Camera& cam, const Font* font) const;
  void AddLabels(RenderWorld& world, const Camera& cam, const Font& font);
  void AddSprites(RenderWorld& world, const Camera& cam);
  uint64_t signature_ = 0;
  QuadBatch batch_;
  std::vector<GlyphQuad> glyphs_;
};

// Where Build draws the text of `t` as `cam` sees it: the screen box of its
// lines, in pixels (origin bottom left). False for an empty text.
bool WorldTextScreenRect(const TextMesh& t, const Camera& cam, const Font& font, Rect& out);

// Every live particle as a soft round billboard facing `cam`.
void BuildParticleQuads(const RenderWorld& world, const Camera& cam, QuadBatch& out);

}  // namespace pm
