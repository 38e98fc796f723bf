#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace pm {

struct GlyphQuad;

// How the quad shader fills a quad.
enum class QuadMode : uint8_t { Rect = 0, Circle = 1, Icon = 2, Text = 3, Particle = 4 };

// One corner of a textured, shaped quad (world labels, sprites, particles
// and the UI share it).
struct QuadVertex {
  float x, y, z;
  float u, v;
  uint8_t color[4];
  uint8_t color2[4];     // text outline
  float localX, localY;  // offset from the quad's centre, in its own units
  float halfW, halfH;
  float radius;   // rounded corners
  float mode;     // QuadMode
  float fill;     // radial fill: 1 = whole
  float outline;  // text: outline width in distance-field units
};
static_assert(sizeof(QuadVertex) == 60);

struct QuadStyle {
  QuadMode mode = QuadMode::Rect;
  Vector4 color{1, 1, 1, 1};
  Vector4 outlineColor{0, 0, 0, 0};
  float outline = 0;
  float radius = 0;
  float radialFill = 1;
  Vector2 uvMin{0, 0}, uvMax{1, 1};
};

// A growing list of quads, four vertices each (drawn with a shared index
// pattern 0-1-2, 0-2-3).
class QuadBatch {
 public:
  void Clear() { vertices_.clear(); }
  // A quad given by its centre, half axes and half size in those axes' units.
  void Add(const Vector3& centre, const Vector3& axisX, const Vector3& axisY, Vector2 halfSize, const QuadStyle& s);
  // Part of such a quad: the corners partMin..partMax (in the quad's own
  // units, centre at 0) are drawn, shaped as the whole quad (fills).
  void AddPart(const Vector3& centre, const Vector3& axisX, const Vector3& axisY, Vector2 halfSize, Vector2 partMin,
               Vector2 partMax, const QuadStyle& s);
  // A screen-aligned rectangle (UI); min/max in pixels.
  void AddRect(Vector2 min, Vector2 max, const QuadStyle& s);
  // Glyph quads of laid-out text placed on a plane: origin + axisX * x + axisY * y.
  void AddText(const std::vector<GlyphQuad>& glyphs, const Vector3& origin, const Vector3& axisX, const Vector3& axisY,
               const QuadStyle& s);
  const std::vector<QuadVertex>& vertices() const { return vertices_; }
  size_t quadCount() const { return vertices_.size() / 4; }

 private:
  std::vector<QuadVertex> vertices_;
};

void PackColor(const Vector4& c, uint8_t out[4]);

// Sets the quad mode and atlas cell for sprite `name` (Sprites); false while
// it names an icon not baked yet (draw nothing until it is). Unknown names
// keep the plain rectangle.
bool StyleSprite(std::string_view name, QuadStyle& s);

}  // namespace pm
