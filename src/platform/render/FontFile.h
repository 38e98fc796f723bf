#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pm {

// The shipped form of a font: metrics, glyph table and the distance-field
// atlas, baked from a TrueType file at build time (apps/fontbake) so the game
// neither ships the TrueType file nor bakes glyphs at start.
//
// Layout (little-endian): "PMFONT" + version (u16); atlas width, height and
// glyph count (u32); line height, ascent, descent (f32, in em units); per
// glyph: code point (u32), advance (f32), atlas cell x, y, w, h (u16, w = 0
// for glyphs that draw nothing), quad min x, y and max x, y (f32, em units
// from the pen on the baseline, y up); then the atlas rows, top first, as
// PackBits runs (a byte n < 128: n + 1 literal bytes follow; n >= 128: the next
// byte repeats n - 125 times), since distance fields are mostly flat.
struct BakedGlyph {
  char32_t codePoint = 0;
  float advance = 0;
  uint16_t x = 0, y = 0, w = 0, h = 0;
  float quadMinX = 0, quadMinY = 0, quadMaxX = 0, quadMaxY = 0;
};

struct FontFile {
  static constexpr uint16_t kVersion = 1;
  static constexpr uint32_t kMaxAtlasSide = 4096;
  uint32_t atlasWidth = 0, atlasHeight = 0;
  float lineHeight = 1.2f, ascent = 0.9f, descent = -0.25f;
  std::vector<BakedGlyph> glyphs;
  std::vector<uint8_t> atlas;  // atlasWidth × atlasHeight, one byte per pixel

  std::vector<uint8_t> Encode() const;
  // False with the reason when the bytes are not a whole font of this version
  // (truncated, wrong magic, cells outside the atlas...).
  bool Decode(const uint8_t* data, size_t size, std::string& error);
};

}  // namespace pm
