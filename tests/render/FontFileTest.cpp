/*
 * Checks the baked font format by encoding a font in memory and decoding the bytes again. One
 * sample font feeds both the round trip and the damage cases, which change single bytes or the
 * length of its encoding. A separate, mostly empty atlas sets a bound on the packed size.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/render/FontFile.h"

using namespace pm;

namespace {
// A small font whose atlas has every kind of stretch the packer meets.
FontFile Sample() {
  FontFile f;
  f.atlasWidth = 300;
  f.atlasHeight = 7;
  f.lineHeight = 1.16f;
  f.ascent = 0.93f;
  f.descent = -0.24f;
  f.glyphs.push_back({U'A', 0.68f, 1, 1, 20, 5, 0.01f, 0.0f, 0.6f, 0.73f});
  f.glyphs.push_back({U' ', 0.32f, 0, 0, 0, 0, 0, 0, 0, 0});
  // This glyph ends exactly at the atlas edge, 22 + 278 = 300, and takes its full height of 7, so
  // the bounds check must accept a touching edge.
  f.glyphs.push_back({U'€', 0.64f, 22, 0, 278, 7, -0.02f, -0.1f, 0.7f, 0.8f});
  // The fixed seed gives the same bytes on each run.
  std::mt19937 rng(7);
  // Odd runs are flat and even runs are noise. Nine lengths is an odd number, so a length that
  // comes flat in one pass comes as noise in the next. Two passes fill 1920 of the 2100 pixels.
  const size_t runs[] = {1, 2, 3, 4, 129, 130, 131, 260, 300};
  size_t at = 0;
  f.atlas.resize(static_cast<size_t>(f.atlasWidth) * f.atlasHeight);
  for (size_t i = 0; at < f.atlas.size(); ++i) {
    const size_t run = runs[i % std::size(runs)];
    const uint8_t v = i % 3 == 0 ? 0 : static_cast<uint8_t>(rng());
    for (size_t k = 0; k < run && at < f.atlas.size(); ++k) f.atlas[at++] = i % 2 ? v : static_cast<uint8_t>(rng());
  }
  return f;
}
}  // namespace

TEST(FontFile, RoundTripsMetricsGlyphsAndPixels) {
  const FontFile f = Sample();
  const std::vector<uint8_t> bytes = f.Encode();
  FontFile back;
  std::string error;
  ASSERT_TRUE(back.Decode(bytes.data(), bytes.size(), error)) << error;
  EXPECT_EQ(back.atlasWidth, f.atlasWidth);
  EXPECT_EQ(back.atlasHeight, f.atlasHeight);
  EXPECT_FLOAT_EQ(back.lineHeight, f.lineHeight);
  EXPECT_FLOAT_EQ(back.ascent, f.ascent);
  EXPECT_FLOAT_EQ(back.descent, f.descent);
  // Stops here on a mismatch, since the loop indexes both lists by the same i.
  ASSERT_EQ(back.glyphs.size(), f.glyphs.size());
  for (size_t i = 0; i < f.glyphs.size(); ++i) {
    const BakedGlyph &a = f.glyphs[i], &b = back.glyphs[i];
    EXPECT_EQ(a.codePoint, b.codePoint);
    EXPECT_FLOAT_EQ(a.advance, b.advance);
    EXPECT_EQ(std::vector<int>({a.x, a.y, a.w, a.h}), std::vector<int>({b.x, b.y, b.w, b.h}));
    EXPECT_FLOAT_EQ(a.quadMinX, b.quadMinX);
    EXPECT_FLOAT_EQ(a.quadMaxY, b.quadMaxY);
  }
  EXPECT_EQ(back.atlas, f.atlas);
}

TEST(FontFile, FlatStretchesArePackedSmall) {
  FontFile f;
  f.atlasWidth = 1024;
  f.atlasHeight = 64;
  f.atlas.assign(1024 * 64, 0);
  // Leaves 39 zeros between marked pixels. The last one is at 1023 * 40 = 40920, inside the 65536,
  // and the packed result must stay under 6553 bytes.
  for (size_t i = 0; i < 1024; ++i) f.atlas[i * 40] = static_cast<uint8_t>(i);
  EXPECT_LT(f.Encode().size(), f.atlas.size() / 10);
}

TEST(FontFile, DamagedFilesAreRefusedWithTheReason) {
  const std::vector<uint8_t> good = Sample().Encode();
  // Copies the good bytes and overwrites one. The offsets used below follow the layout that Encode
  // writes and must move with it.
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> b = good;
    b[at] = value;
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", {}, "not a baked font"},
      {"a TrueType file",
       {0, 1, 0, 0, 0, 0x10, 0, 0x80, 0, 3, 0, 0x70, 0x47, 0x44, 0x45, 0x46,
        0, 0, 0, 0, 0, 0,    0, 0,    0, 0, 0, 0,    0,    0,    0,    0},
       "not a baked font"},
      {"another version", with(6, 9), "version 9"},
      {"a huge atlas", with(11, 0x40), "out of range"},
      {"more glyphs than bytes", with(16, 0xFF), "cut short"},
      {"a glyph wider than the atlas", with(32 + 13, 0x10), "outside the atlas"},
      {"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 3), "damaged or cut short"},
      {"bytes after the pixels",
       [&] {
         auto b = good;
         b.push_back(0);
         return b;
       }(),
       "damaged or cut short"},
  };
  for (const Case& c : cases) {
    FontFile f;
    std::string error;
    EXPECT_FALSE(f.Decode(c.bytes.data(), c.bytes.size(), error)) << c.what;
    // The reason is matched as a part of the message, so the wording around it is free to change.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}
