// fontbake: bakes a TrueType font into the game's distance-field atlas
// (FontFile.h) at build time, so the game ships neither the TrueType file nor
// the glyph rasteriser's work at start.
//
//   fontbake IN.ttf OUT.font [EXTRA.ttf TEXTS...]
//
// With EXTRA.ttf, every character of the TEXTS files (UTF-8, the locale
// files) that IN.ttf lacks is baked from EXTRA.ttf into the same atlas: a CJK
// font of many megabytes adds only the few hundred characters the game shows.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/render/FontFile.h"
#include "platform/render/Utf8.h"

namespace {

constexpr float kBakePixels = 36;  // em height of a glyph in the atlas
// Characters from the extra font are dense and many: a smaller cell keeps the
// download small, and the distance field keeps them sharp when drawn larger.
constexpr float kExtraBakePixels = 20;
constexpr int kPadding = 5;  // distance-field reach in pixels around each glyph
constexpr int kAtlasWidth = 1024;

// Latin text, the usual punctuation and a few symbols the game's texts use.
constexpr std::pair<char32_t, char32_t> kRanges[] = {
    {0x20, 0x7E},     {0xA0, 0xFF},     {0x2013, 0x2014}, {0x2018, 0x201D}, {0x2022, 0x2022}, {0x2026, 0x2026},
    {0x20AC, 0x20AC}, {0x2190, 0x2193}, {0x2605, 0x2606}, {0x2713, 0x2717}, {0x221E, 0x221E}};

struct Bitmap {
  size_t glyph;  // index into FontFile::glyphs
  unsigned char* pixels;
  int w, h;
};

bool ReadFile(const char* path, std::vector<unsigned char>& out) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  unsigned char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Written beside the target and renamed, so a failed run never leaves half a font.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, path, ec);
  if (!ok || ec) std::filesystem::remove(temp, ec);
  return ok && !ec;
}

// Glyph metrics and distance fields of each code point in `points` the font
// has, baked `pixels` high; the font's own ascent and descent make its em.
// Answers the code points it lacks.
std::vector<char32_t> BakeGlyphs(const stbtt_fontinfo& info, const std::vector<char32_t>& points, float pixels,
                                 pm::FontFile& font, std::vector<Bitmap>& bitmaps) {
  std::vector<char32_t> missing;
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  const float em = static_cast<float>(asc - desc);
  const float scale = pixels / em;
  for (char32_t cp : points) {
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    if (index == 0) {
      missing.push_back(cp);
      continue;
    }
    int adv, lsb;
    stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
    pm::BakedGlyph g;
    g.codePoint = cp;
    g.advance = adv / em;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* px = stbtt_GetGlyphSDF(&info, scale, index, kPadding, 128, 128.0f / kPadding, &w, &h, &xoff, &yoff);
    if (px) {
      // stb's offsets are in pixels with y down from the baseline.
      g.quadMinX = xoff / pixels;
      g.quadMinY = -(yoff + h) / pixels;
      g.quadMaxX = (xoff + w) / pixels;
      g.quadMaxY = -yoff / pixels;
      g.w = static_cast<uint16_t>(w);
      g.h = static_cast<uint16_t>(h);
      bitmaps.push_back({font.glyphs.size(), px, w, h});
    }
    font.glyphs.push_back(g);
  }
  return missing;
}

void SetMetrics(const stbtt_fontinfo& info, pm::FontFile& font) {
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  const float em = static_cast<float>(asc - desc);
  font.ascent = asc / em;
  font.descent = desc / em;
  font.lineHeight = (asc - desc + gap) / em;
}

// Every code point of the UTF-8 text files beyond ASCII, in order, once.
bool TextCodePoints(int count, char** files, std::vector<char32_t>& out) {
  for (int i = 0; i < count; ++i) {
    std::vector<unsigned char> bytes;
    if (!ReadFile(files[i], bytes)) {
      std::fprintf(stderr, "fontbake: cannot read %s\n", files[i]);
      return false;
    }
    std::u32string text;
    pm::DecodeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), text);
    for (char32_t cp : text)
      if (cp > 0x7E && cp != 0xFFFD) out.push_back(cp);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return true;
}

bool OpenFont(const char* path, std::vector<unsigned char>& bytes, stbtt_fontinfo& info) {
  if (!ReadFile(path, bytes)) {
    std::fprintf(stderr, "fontbake: cannot read %s\n", path);
    return false;
  }
  int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) {
    std::fprintf(stderr, "fontbake: %s is not a TrueType font\n", path);
    return false;
  }
  return true;
}

// Shelf packing, tallest first, one pixel apart; the atlas is as tall as it needs.
void Pack(pm::FontFile& font, std::vector<Bitmap>& bitmaps) {
  std::stable_sort(bitmaps.begin(), bitmaps.end(), [](const Bitmap& a, const Bitmap& b) { return a.h > b.h; });
  int x = 1, y = 1, shelf = 0;
  for (const Bitmap& b : bitmaps) {
    if (x + b.w + 1 > kAtlasWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    font.glyphs[b.glyph].x = static_cast<uint16_t>(x);
    font.glyphs[b.glyph].y = static_cast<uint16_t>(y);
    x += b.w + 1;
    shelf = std::max(shelf, b.h);
  }
  font.atlasWidth = kAtlasWidth;
  font.atlasHeight = static_cast<uint32_t>(y + shelf + 1);
  font.atlas.assign(static_cast<size_t>(font.atlasWidth) * font.atlasHeight, 0);
  for (const Bitmap& b : bitmaps) {
    const pm::BakedGlyph& g = font.glyphs[b.glyph];
    for (int row = 0; row < b.h; ++row)
      std::copy_n(b.pixels + row * b.w, b.w,
                  font.atlas.begin() + static_cast<std::ptrdiff_t>((g.y + row) * kAtlasWidth + g.x));
    stbtt_FreeSDF(b.pixels, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc < 5) {
    std::fprintf(stderr, "usage: fontbake IN.ttf OUT.font [EXTRA.ttf TEXTS...]\n");
    return 2;
  }
  std::vector<unsigned char> ttf, extraTtf;
  stbtt_fontinfo info, extra;
  if (!OpenFont(argv[1], ttf, info)) return 1;
  pm::FontFile font;
  std::vector<Bitmap> bitmaps;
  SetMetrics(info, font);
  std::vector<char32_t> points;
  for (auto [lo, hi] : kRanges)
    for (char32_t cp = lo; cp <= hi; ++cp) points.push_back(cp);
  BakeGlyphs(info, points, kBakePixels, font, bitmaps);
  if (argc > 3) {
    if (!OpenFont(argv[3], extraTtf, extra)) return 1;
    std::vector<char32_t> wanted, lacking;
    if (!TextCodePoints(argc - 4, argv + 4, wanted)) return 1;
    for (char32_t cp : wanted)
      if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) lacking.push_back(cp);
    std::vector<char32_t> nowhere = BakeGlyphs(extra, lacking, kExtraBakePixels, font, bitmaps);
    for (char32_t cp : nowhere)
      std::fprintf(stderr, "fontbake: warning: neither font has U+%04X; it draws as nothing\n",
                   static_cast<unsigned>(cp));
    std::printf("fontbake: %zu characters of the texts baked from %s\n", lacking.size() - nowhere.size(), argv[3]);
  }
  Pack(font, bitmaps);
  if (!WriteFile(argv[2], font.Encode())) {
    std::fprintf(stderr, "fontbake: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
