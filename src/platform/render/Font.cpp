#include "platform/render/Font.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace pm {
namespace {

constexpr char kDefaultFile[] = "DejaVuSans.ttf";
constexpr char kSystemDir[] = "/usr/share/fonts/truetype/dejavu";
constexpr int kAtlasWidth = 1024;

// Latin text, the usual punctuation and a few symbols the game's texts use.
constexpr std::pair<char32_t, char32_t> kRanges[] = {
    {0x20, 0x7E}, {0xA0, 0xFF}, {0x2013, 0x2014}, {0x2018, 0x201D}, {0x2022, 0x2022}, {0x2026, 0x2026},
    {0x20AC, 0x20AC}, {0x2190, 0x2193}, {0x2605, 0x2606}, {0x2713, 0x2717}, {0x221E, 0x221E}};

std::vector<std::filesystem::path>& SearchDirs() {
  static std::vector<std::filesystem::path> d;
  return d;
}

struct LineSpan {
  size_t begin, end;
  float width;
};

}  // namespace

void DecodeUtf8(std::string_view s, std::u32string& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    i += ok ? len : 1;
  }
}

void Font::AddSearchDir(const std::filesystem::path& dir) { SearchDirs().push_back(dir); }

std::filesystem::path Font::FindDefaultFile() {
  std::vector<std::filesystem::path> dirs = {Resources::Root() / "fonts"};
  dirs.insert(dirs.end(), SearchDirs().begin(), SearchDirs().end());
  dirs.emplace_back(kSystemDir);
  for (auto& d : dirs) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(d / kDefaultFile, ec)) return d / kDefaultFile;
  }
  return {};
}

Font* Font::Default() {
  static std::unique_ptr<Font> font;
  static bool tried = false;
  if (!tried) {
    tried = true;
    auto file = FindDefaultFile();
    std::string error;
    auto f = std::make_unique<Font>();
    if (file.empty())
      Log::Error("Font: ", kDefaultFile, " not found (looked in <assets>/fonts and ", kSystemDir, "); text is not drawn");
    else if (!f->LoadFile(file, error))
      Log::Error("Font: ", error);
    else
      font = std::move(f);
  }
  return font.get();
}

bool Font::LoadFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return false;
  }
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!LoadMemory(std::move(data), error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

bool Font::LoadMemory(std::vector<unsigned char> ttf, std::string& error) {
  ttf_ = std::move(ttf);
  return Bake(error);
}

bool Font::Bake(std::string& error) {
  stbtt_fontinfo info;
  int offset = ttf_.empty() ? -1 : stbtt_GetFontOffsetForIndex(ttf_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, ttf_.data(), offset)) {
    error = "not a TrueType font";
    return false;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  const float em = static_cast<float>(asc - desc);
  ascent_ = asc / em;
  descent_ = desc / em;
  lineHeight_ = (asc - desc + gap) / em;

  struct Pending {
    char32_t cp;
    unsigned char* pixels;
    int w, h, xoff, yoff;
  };
  std::vector<Pending> pending;
  glyphs_.clear();
  for (auto [lo, hi] : kRanges)
    for (char32_t cp = lo; cp <= hi; ++cp) {
      int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
      if (index == 0) continue;
      int adv, lsb;
      stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
      Glyph g;
      g.advance = adv / em;
      Pending p{cp, nullptr, 0, 0, 0, 0};
      p.pixels = stbtt_GetGlyphSDF(&info, scale, index, kPadding, 128, 128.0f / kPadding, &p.w, &p.h, &p.xoff, &p.yoff);
      glyphs_[cp] = g;
      if (p.pixels) pending.push_back(p);
    }

  // Shelf packing, one pixel apart.
  int x = 1, y = 1, shelf = 0;
  std::vector<std::pair<int, int>> placed(pending.size());
  for (size_t i = 0; i < pending.size(); ++i) {
    auto& p = pending[i];
    if (x + p.w + 1 > kAtlasWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    placed[i] = {x, y};
    x += p.w + 1;
    shelf = std::max(shelf, p.h);
  }
  int height = 1;
  while (height < y + shelf + 1) height *= 2;
  atlasW_ = kAtlasWidth;
  atlasH_ = height;
  atlas_.assign(static_cast<size_t>(atlasW_) * atlasH_, 0);
  for (size_t i = 0; i < pending.size(); ++i) {
    auto& p = pending[i];
    auto [px, py] = placed[i];
    for (int row = 0; row < p.h; ++row)
      std::copy_n(p.pixels + row * p.w, p.w, atlas_.begin() + (static_cast<size_t>(py + row) * atlasW_ + px));
    Glyph& g = glyphs_[p.cp];
    g.visible = true;
    // stb's offsets are in pixels with y down from the baseline.
    g.quadMin = {p.xoff / kBakePixels, -(p.yoff + p.h) / kBakePixels};
    g.quadMax = {(p.xoff + p.w) / kBakePixels, -p.yoff / kBakePixels};
    g.uvMin = {static_cast<float>(px) / atlasW_, static_cast<float>(py + p.h) / atlasH_};
    g.uvMax = {static_cast<float>(px + p.w) / atlasW_, static_cast<float>(py) / atlasH_};
    stbtt_FreeSDF(p.pixels, nullptr);
  }
  ++version_;
  return true;
}

const Glyph* Font::Find(char32_t cp) const {
  auto it = glyphs_.find(cp);
  return it == glyphs_.end() ? nullptr : &it->second;
}

Vector2 Font::Measure(std::string_view utf8, float size) const {
  thread_local std::vector<GlyphQuad> scratch;
  scratch.clear();
  TextLayoutParams p;
  p.size = size;
  return Layout(utf8, {0, 0}, p, scratch);
}

Vector2 Font::Layout(std::string_view utf8, Vector2 box, const TextLayoutParams& p, std::vector<GlyphQuad>& out) const {
  thread_local std::u32string text;
  thread_local std::vector<LineSpan> lines;
  DecodeUtf8(utf8, text);
  lines.clear();
  auto advance = [&](char32_t c) {
    const Glyph* g = Find(c);
    return g ? g->advance * p.size : 0.0f;
  };

  // Greedy wrapping at spaces; a word longer than the line stays whole.
  size_t lineStart = 0, lastSpace = std::string::npos;
  float width = 0, widthAtSpace = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == U'\n') {
      lines.push_back({lineStart, i, width});
      lineStart = i + 1;
      width = 0;
      lastSpace = std::string::npos;
      continue;
    }
    float a = advance(text[i]);
    if (text[i] == U' ') {
      lastSpace = i;
      widthAtSpace = width;
    }
    if (p.wrapWidth > 0 && width + a > p.wrapWidth && lastSpace != std::string::npos && text[i] != U' ') {
      lines.push_back({lineStart, lastSpace, widthAtSpace});
      lineStart = lastSpace + 1;
      width = 0;
      for (size_t k = lineStart; k < i; ++k) width += advance(text[k]);
      lastSpace = std::string::npos;
    }
    width += a;
  }

  const float lineStep = lineHeight_ * p.size * p.lineSpacing;
  const float blockHeight = lineStep * (lines.size() - 1) + (ascent_ - descent_) * p.size;
  float blockWidth = 0;
  for (auto& l : lines) blockWidth = std::max(blockWidth, l.width);

  float top = p.vAlign > 0 ? box.y : p.vAlign < 0 ? blockHeight : (box.y + blockHeight) * 0.5f;
  float baseline = top - ascent_ * p.size;
  for (auto& l : lines) {
    float x = p.hAlign < 0 ? 0 : p.hAlign > 0 ? box.x - l.width : (box.x - l.width) * 0.5f;
    for (size_t i = l.begin; i < l.end; ++i) {
      const Glyph* g = Find(text[i]);
      if (!g) continue;
      if (g->visible)
        out.push_back({{x + g->quadMin.x * p.size, baseline + g->quadMin.y * p.size},
                       {x + g->quadMax.x * p.size, baseline + g->quadMax.y * p.size},
                       g->uvMin,
                       g->uvMax});
      x += g->advance * p.size;
    }
    baseline -= lineStep;
  }
  return {blockWidth, blockHeight};
}

}  // namespace pm
