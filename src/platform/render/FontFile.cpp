/*
 * Writes and reads the baked font format: a header, a table of fixed-size glyph records, then the
 * atlas pixels run-length packed. Encode and Decode must handle the same fields in the same order,
 * and the size constants must match them, because Decode relies on those sizes for its bounds
 * checks. Numbers are stored low byte first whatever the host's byte order.
 */
#include "platform/render/FontFile.h"

#include <cstdio>
#include <cstring>

namespace pm {
namespace {

constexpr char kMagic[6] = {'P', 'M', 'F', 'O', 'N', 'T'};
// Magic, version, three integers and three floats: 6 + 2 + 12 + 12 = 32 bytes.
constexpr size_t kHeaderBytes = sizeof kMagic + 2 + 3 * 4 + 3 * 4;
constexpr size_t kGlyphBytes = 4 + 4 + 4 * 2 + 4 * 4;
constexpr int kMinRun = 3;  // shorter repeats stay literal
// A run is stored as its length plus 125, so 3 to 130 become heads 128 to 255. Literal heads are
// the count less one, 0 to 127; the two ranges must not overlap.
constexpr int kMaxRun = 130;
constexpr int kMaxLiteral = 128;

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  void U16(uint16_t v) {
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    U32(u);
  }

 private:
  std::vector<uint8_t>& out_;
};

// Reads without checking bounds: callers compare left() with what they need first.
class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), end_(p + n) {}
  size_t left() const { return static_cast<size_t>(end_ - p_); }
  const uint8_t* at() const { return p_; }
  void Skip(size_t n) { p_ += n; }
  uint16_t U16() {
    uint16_t v = static_cast<uint16_t>(p_[0] | p_[1] << 8);
    p_ += 2;
    return v;
  }
  uint32_t U32() {
    // Read in its own statement, because the operands of | have no fixed order and the halves
    // could otherwise swap.
    uint32_t lo = U16();
    return lo | static_cast<uint32_t>(U16()) << 16;
  }
  float F32() {
    uint32_t u = U32();
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// Each packet is a head byte followed by one repeated value or by literals. Five zeros, then 1 and
// 2, become 130, 0, 1, 1, 2.
void PackBits(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
  size_t i = 0;
  const size_t n = in.size();
  while (i < n) {
    size_t run = 1;
    while (i + run < n && run < kMaxRun && in[i + run] == in[i]) ++run;
    if (run >= kMinRun) {
      out.push_back(static_cast<uint8_t>(run + 125));
      out.push_back(in[i]);
      i += run;
      continue;
    }
    // Literals up to the next run worth its two bytes.
    size_t start = i, count = 0;
    // Takes at least one byte, since a run of three at this position was handled above; count - 1
    // therefore cannot go below zero.
    while (i < n && count < kMaxLiteral) {
      if (i + 2 < n && in[i] == in[i + 1] && in[i] == in[i + 2]) break;
      ++i;
      ++count;
    }
    out.push_back(static_cast<uint8_t>(count - 1));
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(start), in.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool UnpackBits(Reader& r, std::vector<uint8_t>& out, size_t size) {
  out.resize(size);
  size_t at = 0;
  while (at < size) {
    // The shortest packet of either kind is a head and one data byte.
    if (r.left() < 2) return false;
    const uint8_t head = *r.at();
    r.Skip(1);
    if (head < 128) {
      const size_t count = head + 1u;
      if (count > r.left() || at + count > size) return false;
      std::memcpy(out.data() + at, r.at(), count);
      r.Skip(count);
      at += count;
    } else {
      const size_t count = head - 125u;
      // A run must end within the atlas; one that would pass its end fails the whole decode.
      if (at + count > size) return false;
      std::memset(out.data() + at, *r.at(), count);
      r.Skip(1);
      at += count;
    }
  }
  return true;
}

}  // namespace

std::vector<uint8_t> FontFile::Encode() const {
  std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
  out.reserve(kHeaderBytes + glyphs.size() * kGlyphBytes + atlas.size() / 2);
  Writer w(out);
  w.U16(kVersion);
  w.U32(atlasWidth);
  w.U32(atlasHeight);
  w.U32(static_cast<uint32_t>(glyphs.size()));
  w.F32(lineHeight);
  w.F32(ascent);
  w.F32(descent);
  for (const BakedGlyph& g : glyphs) {
    w.U32(static_cast<uint32_t>(g.codePoint));
    w.F32(g.advance);
    for (uint16_t v : {g.x, g.y, g.w, g.h}) w.U16(v);
    for (float v : {g.quadMinX, g.quadMinY, g.quadMaxX, g.quadMaxY}) w.F32(v);
  }
  PackBits(atlas, out);
  return out;
}

// Fills the fields as it goes, so after a false return they may hold a partial font and should be
// dropped, as Font::LoadMemory does.
bool FontFile::Decode(const uint8_t* data, size_t size, std::string& error) {
  Reader r(data, size);
  // The length test comes first: it covers the magic compare and the header reads up to the glyph
  // count and metrics.
  if (size < kHeaderBytes || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
    error = "not a baked font (no PMFONT header)";
    return false;
  }
  r.Skip(sizeof kMagic);
  if (uint16_t version = r.U16(); version != kVersion) {
    error = "baked font version " + std::to_string(version) + ", this build reads " + std::to_string(kVersion) +
            " (bake it again)";
    return false;
  }
  atlasWidth = r.U32();
  atlasHeight = r.U32();
  const uint32_t count = r.U32();
  lineHeight = r.F32();
  ascent = r.F32();
  descent = r.F32();
  // Checked before the product of the sides is used as an allocation size. Zero is refused too, as
  // Font divides by both sides.
  if (atlasWidth == 0 || atlasHeight == 0 || atlasWidth > kMaxAtlasSide || atlasHeight > kMaxAtlasSide) {
    error = "atlas size " + std::to_string(atlasWidth) + "x" + std::to_string(atlasHeight) + " is out of range";
    return false;
  }
  // Dividing avoids an overflow in count times record size. It also bounds the resize and
  // guarantees that the loop's reads stay inside the data.
  if (count > r.left() / kGlyphBytes) {
    error = "the glyph table is cut short";
    return false;
  }
  glyphs.resize(count);
  for (BakedGlyph& g : glyphs) {
    g.codePoint = static_cast<char32_t>(r.U32());
    g.advance = r.F32();
    g.x = r.U16();
    g.y = r.U16();
    g.w = r.U16();
    g.h = r.U16();
    g.quadMinX = r.F32();
    g.quadMinY = r.F32();
    g.quadMaxX = r.F32();
    g.quadMaxY = r.F32();
    // The 16-bit values are added as int, so 65535 + 1 gives 65536 instead of wrapping to 0.
    if (g.x + g.w > atlasWidth || g.y + g.h > atlasHeight) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(g.codePoint));
      error = std::string("glyph ") + name + " lies outside the atlas";
      return false;
    }
  }
  // The pixels must fill the atlas exactly and use up the input; leftover bytes count as damage.
  if (!UnpackBits(r, atlas, static_cast<size_t>(atlasWidth) * atlasHeight) || r.left() != 0) {
    error = "the atlas pixels are damaged or cut short";
    return false;
  }
  return true;
}

}  // namespace pm
