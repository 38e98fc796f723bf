#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Utf8.h"
#include "platform/ui/Rect.h"

namespace pm {

// One baked glyph. Quad corners are in units of the text size relative to
// the pen on the baseline (y up); uv corners address the atlas.
struct Glyph {
  Vector2 quadMin, quadMax;
  Vector2 uvMin, uvMax;
  float advance = 0;
  bool visible = false;  // spaces advance but draw nothing
};

// One glyph placed by TextLayout, in pixels (or world units) of the box, y up.
struct GlyphQuad {
  Vector2 min, max;
  Vector2 uvMin, uvMax;
};

struct TextLayoutParams {
  float size = 32;      // em height
  int hAlign = 0;       // -1 left, 0 centre, 1 right
  int vAlign = 0;       // -1 bottom, 0 middle, 1 top
  float wrapWidth = 0;  // 0: no wrapping
  float lineSpacing = 1;
};

// A distance-field font atlas, baked at build time (FontFile.h). Code points
// the font lacks (DejaVu Sans has no CJK glyphs) lay out as nothing.
class Font {
 public:
  // The baked default font (DejaVu Sans and the CJK characters the locale
  // files use), loaded on first use from
  // <assets>/fonts or the folders added with AddSearchDir. Null, with one
  // logged error, when no copy is found or it does not read.
  static Font* Default();
  static void AddSearchDir(const std::filesystem::path& dir);
  static constexpr const char* kDefaultFile = "Panmire.font";
  static std::filesystem::path FindDefaultFile();

  // A baked font file; false with the file and the reason.
  bool LoadFile(const std::filesystem::path& file, std::string& error);
  bool LoadMemory(const uint8_t* data, size_t size, std::string& error);

  const Glyph* Find(char32_t cp) const;
  float lineHeight() const { return lineHeight_; }  // in units of the size
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative
  int atlasWidth() const { return atlasW_; }
  int atlasHeight() const { return atlasH_; }
  const std::vector<unsigned char>& atlas() const { return atlas_; }
  // Bumped when the atlas pixels change (the GPU copy follows).
  uint32_t version() const { return version_; }
  size_t glyphCount() const { return glyphs_.size(); }

  // Lays `utf8` out in a box of `boxSize` whose bottom-left corner is the
  // origin; appends quads to `out` and returns the size of the text block.
  Vector2 Layout(std::string_view utf8, Vector2 boxSize, const TextLayoutParams& p, std::vector<GlyphQuad>& out) const;
  // The same, also giving where the text block lies in the box (its lines'
  // full height, the widest line's width).
  Vector2 Layout(std::string_view utf8, Vector2 boxSize, const TextLayoutParams& p, std::vector<GlyphQuad>& out,
                 Rect& block) const;
  // Width and height the text needs at `size` (no wrapping).
  Vector2 Measure(std::string_view utf8, float size) const;

 private:
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<unsigned char> atlas_;
  int atlasW_ = 0, atlasH_ = 0;
  float lineHeight_ = 1.2f, ascent_ = 0.9f, descent_ = -0.25f;
  uint32_t version_ = 0;
};

}  // namespace pm
