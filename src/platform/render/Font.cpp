/*
 * Finds, loads and lays out a baked distance-field font. Default resolves the file once and hands
 * out a shared instance; LoadFile reads the bytes and LoadMemory decodes them into the glyph map,
 * atlas and metrics. Layout then works in two passes over the decoded text, first cutting it into
 * lines to learn the block's size, then placing a quad for each visible glyph from the block's top
 * downwards. Measure runs the same layout and keeps only the size.
 */
#include "platform/render/Font.h"

#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/FontFile.h"

namespace pm {
namespace {

std::vector<std::filesystem::path>& SearchDirs() {
  static std::vector<std::filesystem::path> d;
  return d;
}

// Half-open range of code point indexes into the decoded text, not byte offsets. The space or
// newline that ended the line is in neither the range nor the width.
struct LineSpan {
  size_t begin, end;
  float width;
};

// One read of the whole file: in the web build every byte-wise stream call
// goes through an exception trampoline in JavaScript.
bool ReadWholeFile(const std::filesystem::path& file, std::vector<uint8_t>& out) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  // A failed seek or ftell both leave size at -1, so this one test covers them.
  ok = size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    out.resize(static_cast<size_t>(size));
    ok = std::fread(out.data(), 1, out.size(), f) == out.size();
  }
  std::fclose(f);
  return ok;
}

}  // namespace

void Font::AddSearchDir(const std::filesystem::path& dir) { SearchDirs().push_back(dir); }

std::filesystem::path Font::FindDefaultFile() {
  std::vector<std::filesystem::path> dirs = {Resources::Root() / "fonts"};
  dirs.insert(dirs.end(), SearchDirs().begin(), SearchDirs().end());
  for (auto& d : dirs) {
    // With an error code, a missing or unreadable folder counts as no match instead of throwing,
    // and the search goes on.
    std::error_code ec;
    if (std::filesystem::is_regular_file(d / kDefaultFile, ec)) return d / kDefaultFile;
  }
  return {};
}

Font* Font::Default() {
  static std::unique_ptr<Font> font;
  static bool tried = false;
  if (!tried) {
    // Set before the attempt, so a failure is not retried or logged again. Folders must therefore
    // be added before the first call.
    tried = true;
    auto file = FindDefaultFile();
    std::string error;
    auto f = std::make_unique<Font>();
    if (file.empty())
      Log::Error("Font: ", kDefaultFile,
                 " not found (looked in <assets>/fonts and beside the program); text is not drawn");
    else if (!f->LoadFile(file, error))
      Log::Error("Font: ", error, "; text is not drawn");
    else
      font = std::move(f);
  }
  return font.get();
}

bool Font::LoadFile(const std::filesystem::path& file, std::string& error) {
  std::vector<uint8_t> data;
  if (!ReadWholeFile(file, data)) {
    error = "cannot read " + file.string();
    return false;
  }
  if (!LoadMemory(data.data(), data.size(), error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

bool Font::LoadMemory(const uint8_t* data, size_t size, std::string& error) {
  FontFile baked;
  // Decoding goes into a local, so on failure the font keeps its previous glyphs, atlas and
  // version.
  if (!baked.Decode(data, size, error)) return false;
  const float w = static_cast<float>(baked.atlasWidth), h = static_cast<float>(baked.atlasHeight);
  glyphs_.clear();
  glyphs_.reserve(baked.glyphs.size());
  for (const BakedGlyph& b : baked.glyphs) {
    Glyph g;
    g.advance = b.advance;
    g.visible = b.w > 0 && b.h > 0;
    g.quadMin = {b.quadMinX, b.quadMinY};
    g.quadMax = {b.quadMaxX, b.quadMaxY};
    // Rows are stored top first; v grows downwards in the atlas.
    g.uvMin = {b.x / w, (b.y + b.h) / h};
    // For a cell at y = 0 with h = 32 in an atlas 256 high, the quad's bottom gets v = 0.125 and
    // its top v = 0.
    g.uvMax = {(b.x + b.w) / w, b.y / h};
    glyphs_[b.codePoint] = g;
  }
  atlasW_ = static_cast<int>(baked.atlasWidth);
  atlasH_ = static_cast<int>(baked.atlasHeight);
  atlas_ = std::move(baked.atlas);
  lineHeight_ = baked.lineHeight;
  ascent_ = baked.ascent;
  descent_ = baked.descent;
  ++version_;
  return true;
}

const Glyph* Font::Find(char32_t cp) const {
  auto it = glyphs_.find(cp);
  return it == glyphs_.end() ? nullptr : &it->second;
}

Vector2 Font::Measure(std::string_view utf8, float size) const {
  // The quads are thrown away; keeping the vector per thread only saves allocating it on each
  // call.
  thread_local std::vector<GlyphQuad> scratch;
  scratch.clear();
  TextLayoutParams p;
  p.size = size;
  return Layout(utf8, {0, 0}, p, scratch);
}

Vector2 Font::Layout(std::string_view utf8, Vector2 box, const TextLayoutParams& p, std::vector<GlyphQuad>& out) const {
  Rect block;
  return Layout(utf8, box, p, out, block);
}

Vector2 Font::Layout(std::string_view utf8, Vector2 box, const TextLayoutParams& p, std::vector<GlyphQuad>& out,
                     Rect& block) const {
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
  // Runs one step past the end to close the last line. Empty text thus still yields one line,
  // which keeps lines.size() - 1 below from wrapping around.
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
    // With letters 10 wide, spaces 5 and a limit of 40, "ab cde" overflows at d (35 + 10): "ab" is
    // stored with width 20 and the new line restarts with c's 10. A space never triggers the break
    // itself, so it may hang over the limit.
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
  // Line steps separate the baselines, and the last line adds only ascent to descent. At size 10
  // with metrics 1.2, 0.9 and -0.25, two lines take 12 + 11.5 = 23.5.
  const float blockHeight = lineStep * (lines.size() - 1) + (ascent_ - descent_) * p.size;
  float blockWidth = 0;
  for (auto& l : lines) blockWidth = std::max(blockWidth, l.width);

  // The y of the block's upper edge. A block 23.5 high in a box of 100 gets 100 for top, 23.5 for
  // bottom and 61.75 for middle.
  float top = p.vAlign > 0 ? box.y : p.vAlign < 0 ? blockHeight : (box.y + blockHeight) * 0.5f;
  auto lineX = [&](float width) { return p.hAlign < 0 ? 0 : p.hAlign > 0 ? box.x - width : (box.x - width) * 0.5f; };
  block = {lineX(blockWidth), top - blockHeight, blockWidth, blockHeight};
  float baseline = top - ascent_ * p.size;
  for (auto& l : lines) {
    float x = lineX(l.width);
    for (size_t i = l.begin; i < l.end; ++i) {
      const Glyph* g = Find(text[i]);
      if (!g) continue;
      // Invisible glyphs skip the quad but still move the pen below.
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
