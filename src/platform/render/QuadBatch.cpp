/*
 * Turns rectangles, sprites and glyphs into a flat list of vertices for the quad shader. AddRect
 * and AddText reduce their input to a centre, two axes and a half size, and Add passes that to
 * AddPart, which writes the four corners. Style values are repeated on every corner, so quads of
 * different looks can share one draw call.
 */
#include "platform/render/QuadBatch.h"

#include "platform/render/Font.h"
#include "platform/render/Sprites.h"

namespace pm {

void PackColor(const Vector4& c, uint8_t out[4]) {
  // Clamping first keeps the value within a byte; 0.5 gives 127.5, which rounds to 128.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c[i]) * 255.0f));
}

bool StyleSprite(std::string_view name, QuadStyle& s) {
  const SpriteInfo* info = Sprites::Get().Find(name);
  if (!info) return true;
  if (info->shape == SpriteShape::Icon && !info->ready) return false;
  s.mode = info->shape == SpriteShape::Icon     ? QuadMode::Icon
           : info->shape == SpriteShape::Circle ? QuadMode::Circle
                                                : QuadMode::Rect;
  s.uvMin = info->uvMin;
  s.uvMax = info->uvMax;
  return true;
}

void QuadBatch::Add(const Vector3& centre, const Vector3& ax, const Vector3& ay, Vector2 half, const QuadStyle& s) {
  AddPart(centre, ax, ay, half, -half, half, s);
}

void QuadBatch::AddPart(const Vector3& centre, const Vector3& ax, const Vector3& ay, Vector2 half, Vector2 partMin,
                        Vector2 partMax, const QuadStyle& s) {
  QuadVertex v{};
  PackColor(s.color, v.color);
  PackColor(s.outlineColor, v.color2);
  // The whole quad's half size is stored even for a part, so the shader shapes the full outline
  // and the part only cuts from it.
  v.halfW = half.x;
  v.halfH = half.y;
  v.radius = s.radius;
  v.mode = static_cast<float>(s.mode);
  v.fill = s.radialFill;
  v.outline = s.outline;
  const Vector2 corners[4] = {
      {partMin.x, partMin.y}, {partMax.x, partMin.y}, {partMax.x, partMax.y}, {partMin.x, partMax.y}};
  for (const Vector2& k : corners) {
    Vector3 p = centre + ax * k.x + ay * k.y;
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    // Texture coordinates follow the part's place in the whole quad.
    Vector2 t(half.x > 0 ? (k.x / half.x + 1) * 0.5f : 0.5f, half.y > 0 ? (k.y / half.y + 1) * 0.5f : 0.5f);
    // With half.x 10, a corner at k.x 5 gives t.x 0.75, three quarters of the way from uvMin to
    // uvMax. A quad without extent on an axis uses the middle.
    v.u = s.uvMin.x + (s.uvMax.x - s.uvMin.x) * t.x;
    v.v = s.uvMin.y + (s.uvMax.y - s.uvMin.y) * t.y;
    v.localX = k.x;
    v.localY = k.y;
    vertices_.push_back(v);
  }
}

void QuadBatch::AddRect(Vector2 min, Vector2 max, const QuadStyle& s) {
  Vector2 c = (min + max) * 0.5f;
  Add({c.x, c.y, 0}, {1, 0, 0}, {0, 1, 0}, (max - min) * 0.5f, s);
}

void QuadBatch::AddText(const std::vector<GlyphQuad>& glyphs, const Vector3& origin, const Vector3& ax,
                        const Vector3& ay, const QuadStyle& s) {
  // A copy, because mode and texture cell change per glyph while the caller's colours and outline
  // carry through.
  QuadStyle g = s;
  g.mode = QuadMode::Text;
  for (const GlyphQuad& q : glyphs) {
    Vector2 c = (q.min + q.max) * 0.5f;
    g.uvMin = q.uvMin;
    g.uvMax = q.uvMax;
    Add(origin + ax * c.x + ay * c.y, ax, ay, (q.max - q.min) * 0.5f, g);
  }
}

}  // namespace pm
