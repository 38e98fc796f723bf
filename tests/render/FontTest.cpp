/*
 * Tests the glyph atlas, the UTF-8 decoder and the text layout against one real font. TestFont
 * loads that font on first use and the tests share it; Lay runs a layout on it and hands back the
 * glyph quads, whose count and edges the tests examine. Layout coordinates have y pointing up.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "RenderingRequired.h"
#include "platform/render/Font.h"

using namespace pm;

namespace {
// The statics load the font once per process. The first two must stay above loaded, whose
// initialiser fills them in. The error starts as the message for a missing file, because LoadFile
// is not reached then. The expectation runs on each call, so every test that uses a missing font
// fails.
const Font& TestFont() {
  static Font f;
  static std::string error = "no " + std::string(Font::kDefaultFile) + " in " PANMIRE_FONT_DIR;
  static bool loaded = [] {
    UseBuiltFont();
    auto file = Font::FindDefaultFile();
    return !file.empty() && f.LoadFile(file, error);
  }();
  EXPECT_TRUE(loaded) << error;
  return f;
}

std::vector<GlyphQuad> Lay(std::string_view text, Vector2 box, TextLayoutParams p = {}) {
  std::vector<GlyphQuad> q;
  TestFont().Layout(text, box, p, q);
  return q;
}
}  // namespace

TEST(Font, BakesLatinGlyphsIntoTheAtlas) {
  const Font& f = TestFont();
  const Glyph* a = f.Find('A');
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->visible);
  EXPECT_GT(a->advance, 0.3f);
  EXPECT_GT(a->uvMax.x, a->uvMin.x);
  const Glyph* space = f.Find(' ');
  ASSERT_NE(space, nullptr);
  EXPECT_FALSE(space->visible);
  EXPECT_GT(space->advance, 0.0f);
  for (char32_t c : {U'é', U'ß', U'€', U'…', U'×'}) EXPECT_NE(f.Find(c), nullptr) << static_cast<int>(c);
  EXPECT_EQ(f.atlas().size(), static_cast<size_t>(f.atlasWidth()) * f.atlasHeight());
}

TEST(Font, ChineseOfTheLocaleFilesIsBakedAndOtherCharactersDrawAsNothing) {
  // Every character of the shipped Chinese texts is in the atlas (baked from the CJK font).
  std::ifstream zh(PANMIRE_ASSETS "/locale/zh.json");
  std::string text((std::istreambuf_iterator<char>(zh)), std::istreambuf_iterator<char>());
  std::u32string points;
  DecodeUtf8(text, points);
  // An unreadable file would give no characters and the loop below would pass without checking
  // anything.
  ASSERT_GT(points.size(), 500u);
  for (char32_t c : points)
    if (c > 0x7E) EXPECT_NE(TestFont().Find(c), nullptr) << "U+" << std::hex << static_cast<int>(c);
  // A space takes up width but gives no quad: H, i and two Chinese characters make 4.
  EXPECT_EQ(Lay("Hi 你好", {400, 100}).size(), 4u);
  EXPECT_EQ(Lay("金币不足", {400, 100}).size(), 4u);
  // Characters no text uses are not baked: they lay out as nothing.
  EXPECT_EQ(TestFont().Find(U'龘'), nullptr);
  EXPECT_EQ(Lay("Hi 龘", {400, 100}).size(), 2u);
}

TEST(Font, MalformedUtf8NeverCrashes) {
  // The third string is split because \x80 followed directly by C would be read as one longer hex
  // escape. The last gives its length, since the constructor would otherwise stop at the zero
  // byte.
  const std::string cases[] = {"\xff\xfe", "A\xc3", "\xe4\xbd",
                               "B\x80\x80"
                               "C",
                               std::string("\0x", 2)};
  for (const auto& s : cases) {
    std::u32string out;
    DecodeUtf8(s, out);
    EXPECT_FALSE(out.empty());
    Lay(s, {100, 100});
  }
  std::u32string out;
  DecodeUtf8("A\xc3", out);
  EXPECT_EQ(out, (std::u32string{U'A', 0xFFFD}));
  // The decoder replaces what the output held: the A and U+FFFD from the call before must be gone.
  DecodeUtf8("é你", out);
  EXPECT_EQ(out, (std::u32string{U'é', U'你'}));
}

TEST(Font, AlignsInsideTheBox) {
  struct Case {
    int h, v;
    float expectX, expectY;  // where the text block's centre should be, in a 300x100 box
  };
  TextLayoutParams p;
  p.size = 40;
  Vector2 box(300, 100);
  Vector2 extent = TestFont().Measure("Coins", 40);
  const Case cases[] = {
      {0, 0, 150, 50}, {-1, 1, extent.x / 2, 100 - extent.y / 2}, {1, -1, 300 - extent.x / 2, extent.y / 2}};
  for (const Case& c : cases) {
    p.hAlign = c.h;
    p.vAlign = c.v;
    auto q = Lay("Coins", box, p);
    ASSERT_EQ(q.size(), 5u);
    float left = q.front().min.x, right = q.back().max.x;
    EXPECT_NEAR((left + right) / 2, c.expectX, 4.0f) << c.h << "," << c.v;
    float lo = 1e9f, hi = -1e9f;
    for (auto& g : q) {
      lo = std::min(lo, g.min.y);
      hi = std::max(hi, g.max.y);
    }
    EXPECT_GE(lo, -1.0f);
    EXPECT_LE(hi, 101.0f);
  }
}

TEST(Font, WrapsAtSpacesWithinTheWidth) {
  TextLayoutParams p;
  p.size = 30;
  p.hAlign = -1;
  p.wrapWidth = 200;
  auto q = Lay("carry the dishes to the desks", {200, 300}, p);
  float maxX = 0;
  std::vector<float> rows;
  for (auto& g : q) {
    maxX = std::max(maxX, g.max.x);
    // Letters of one row end at different heights, as y does below a, so only a jump of more than
    // 12 pixels counts as a new row.
    if (rows.empty() || std::fabs(rows.back() - g.min.y) > 12) rows.push_back(g.min.y);
  }
  EXPECT_LE(maxX, 202.0f);
  EXPECT_GE(rows.size(), 2u);
  // Newlines always break.
  p.wrapWidth = 0;
  Vector2 two = TestFont().Layout("a\nb", {100, 100}, p, q);
  // Two lines are one line step plus the height of a single line. The metrics are per unit of font
  // size, hence the 30, and the descent is subtracted because it is negative.
  EXPECT_NEAR(two.y, TestFont().lineHeight() * 30 + (TestFont().ascent() - TestFont().descent()) * 30, 0.5f);
}

TEST(Font, MeasureGrowsWithTheText) {
  Vector2 a = TestFont().Measure("12", 40), b = TestFont().Measure("1234", 40);
  // Four digits are twice as wide as two only while all digits share one advance.
  EXPECT_NEAR(b.x, 2 * a.x, 0.5f);
  EXPECT_NEAR(TestFont().Measure("12", 80).x, 2 * a.x, 0.5f);
}
