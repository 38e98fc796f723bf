#include "platform/render/QuadBatch.h"

#include "platform/render/Font.h"

namespace pm {

void PackColor(const Vector4& c, uint8_t out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c[i]) * 255.0f));
}

void QuadBatch::Add(const Vector3& centre, const Vector3& ax, const Vector3& ay, Vector2 half, const QuadStyle& s) {
  static constexpr float kCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  QuadVertex v{};
  PackColor(s.color, v.color);
  PackColor(s.outlineColor, v.color2);
  v.halfW = half.x;
  v.halfH = half.y;
  v.radius = s.radius;
  v.mode = static_cast<float>(s.mode);
  v.fill = s.radialFill;
  v.outline = s.outline;
  for (auto& k : kCorner) {
    Vector3 p = centre + ax * (k[0] * half.x) + ay * (k[1] * half.y);
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    v.u = k[0] < 0 ? s.uvMin.x : s.uvMax.x;
    v.v = k[1] < 0 ? s.uvMin.y : s.uvMax.y;
    v.localX = k[0] * half.x;
    v.localY = k[1] * half.y;
    vertices_.push_back(v);
  }
}

void QuadBatch::AddRect(Vector2 min, Vector2 max, const QuadStyle& s) {
  Vector2 c = (min + max) * 0.5f;
  Add({c.x, c.y, 0}, {1, 0, 0}, {0, 1, 0}, (max - min) * 0.5f, s);
}

void QuadBatch::AddText(const std::vector<GlyphQuad>& glyphs, const Vector3& origin, const Vector3& ax,
                        const Vector3& ay, const QuadStyle& s) {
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
