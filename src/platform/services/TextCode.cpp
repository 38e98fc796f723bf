/*
 * Turns bytes into compact text-safe form and back, with a checksum beside them. Pack and Unpack
 * are a matching pair of LZ77-style coders, Base64Encode and Base64Decode a matching pair using
 * the URL-safe alphabet without padding, and Crc32 stands on its own. The functions share no
 * changing state and do not call each other, so a caller chains them as it needs. Both decoders
 * answer nullopt for input they cannot accept.
 */
#include "platform/services/TextCode.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pm::TextCode {
namespace {

// A group is one flag byte (bit i set: item i is a reference) and eight
// items. A literal is its byte; a reference is two bytes, 12 bits of
// distance - 1 and 4 bits of length - 3, a length field of 15 going on in
// further bytes that add 0..255 each, 255 meaning another byte follows.
constexpr size_t kWindow = 4096;
// A reference costs two bytes, so a match of two would save nothing.
constexpr size_t kMinMatch = 3;
// This is 17. A length of 18 already fills the field with 15 and needs at least one further byte.
constexpr size_t kShortMax = kMinMatch + 14;  // longest length the 4 bits hold alone
constexpr size_t kMaxMatch = 1 << 16;
// Caps the candidates tried at each position, trading some compression for bounded time on
// repetitive data.
constexpr int kChainTries = 256;
constexpr int kHashBits = 13;

// Joins three bytes into 24 bits, multiplies to mix them and keeps the top 13 bits, an index from
// 0 to 8191 into `head`. Different triples can collide, so Pack compares the real bytes.
size_t Hash3(const unsigned char* p) { return ((p[0] << 16 | p[1] << 8 | p[2]) * 2654435761u) >> (32 - kHashBits); }

}  // namespace

std::string Pack(std::string_view data) {
  const auto* in = reinterpret_cast<const unsigned char*>(data.data());
  const size_t n = data.size();
  // `head` holds the newest position for each hash and `prev` links a position to the one before
  // it with the same hash; -1 ends a chain.
  std::vector<int> head(size_t{1} << kHashBits, -1), prev(n, -1);
  std::string out;
  size_t flagAt = 0;
  // Starts as a full group, so the first item opens a flag byte.
  int items = 8;
  auto item = [&](bool reference) {
    if (items == 8) {
      // Kept as an index, since growing `out` may move its storage before the flags are complete.
      flagAt = out.size();
      out.push_back(0);
      items = 0;
    }
    if (reference) out[flagAt] = static_cast<char>(out[flagAt] | 1 << items);
    ++items;
  };
  auto insert = [&](size_t at) {
    // The last two positions have no three bytes to hash and stay out of the chains.
    if (at + kMinMatch > n) return;
    size_t h = Hash3(in + at);
    prev[at] = head[h];
    head[h] = static_cast<int>(at);
  };
  size_t i = 0;
  while (i < n) {
    size_t bestLen = 0, bestDist = 0;
    if (i + kMinMatch <= n) {
      int tries = kChainTries;
      // Goes from newest to oldest, so the first candidate beyond the window ends the search. Only
      // a strictly longer match replaces the best, which keeps the nearest of equals.
      for (int c = head[Hash3(in + i)]; c >= 0 && i - c <= kWindow && tries-- > 0; c = prev[c]) {
        size_t len = 0;
        const size_t most = std::min(n - i, kMaxMatch);
        while (len < most && in[c + len] == in[i + len]) ++len;
        if (len > bestLen) {
          bestLen = len;
          bestDist = i - c;
        }
      }
    }
    if (bestLen < kMinMatch) {
      item(false);
      out.push_back(static_cast<char>(in[i]));
      insert(i++);
      continue;
    }
    item(true);
    // Length 20 stores 15 here and then one byte of 2, as 18 + 2 = 20. Length 273 leaves a rest of
    // 255, written as 255 and a closing 0.
    const size_t lenField = std::min(bestLen - kMinMatch, size_t{15});
    // Distance 300 is stored as 299: 18 in the first byte and 11 in the high half of the second.
    // The largest, 4096, just fits the 12 bits.
    out.push_back(static_cast<char>((bestDist - 1) >> 4));
    out.push_back(static_cast<char>(((bestDist - 1) & 15) << 4 | lenField));
    if (lenField == 15)
      for (size_t rest = bestLen - kShortMax - 1;; rest -= 255) {
        out.push_back(static_cast<char>(std::min(rest, size_t{255})));
        if (rest < 255) break;
      }
    // Positions inside the match are indexed too, so later data can refer into it.
    for (size_t k = 0; k < bestLen; ++k) insert(i + k);
    i += bestLen;
  }
  return out;
}

std::optional<std::string> Unpack(std::string_view packed, size_t limit) {
  const auto* p = reinterpret_cast<const unsigned char*>(packed.data());
  const size_t n = packed.size();
  std::string out;
  size_t at = 0;
  while (at < n) {
    const unsigned flags = p[at++];
    // The last group may hold fewer than eight items; input running out between items is a normal
    // end.
    for (int k = 0; k < 8 && at < n; ++k) {
      if (!(flags >> k & 1)) {
        if (out.size() >= limit) return std::nullopt;
        out.push_back(static_cast<char>(p[at++]));
        continue;
      }
      if (at + 2 > n) return std::nullopt;
      const size_t dist = (static_cast<size_t>(p[at]) << 4 | p[at + 1] >> 4) + 1;
      size_t len = (p[at + 1] & 15u) + kMinMatch;
      at += 2;
      if (len == kShortMax + 1)
        for (;;) {
          if (at >= n) return std::nullopt;
          const unsigned more = p[at++];
          len += more;
          if (more < 255) break;
          // Checked as the length grows, so a long run of 255 bytes is refused early.
          if (len > limit) return std::nullopt;
        }
      // A reference may not reach back before the start of the output, nor carry it past the
      // limit.
      if (dist > out.size() || out.size() + len > limit) return std::nullopt;
      const size_t from = out.size() - dist;
      // Copies byte by byte, because the source may include bytes written by this very loop: after
      // "a", distance 1 and length 5 give "aaaaaa".
      for (size_t c = 0; c < len; ++c) out.push_back(out[from + c]);  // may overlap what it writes
    }
  }
  return out;
}

namespace {
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
}  // namespace

std::string Base64Encode(std::string_view data) {
  std::string out;
  // Rounds up to the unpadded length: 1, 2 or 3 bytes need 2, 3 or 4 digits.
  out.reserve((data.size() * 4 + 2) / 3);
  uint32_t bits = 0;
  int count = 0;
  for (unsigned char c : data) {
    bits = bits << 8 | c;
    count += 8;
    while (count >= 6) {
      count -= 6;
      out.push_back(kDigits[bits >> count & 63]);
    }
  }
  // Fills the last digit with zero bits on the right. The single byte "M" (01001101) gives 010011
  // and 010000, so "TQ".
  if (count > 0) out.push_back(kDigits[bits << (6 - count) & 63]);
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  static const std::array<int8_t, 256> value = [] {
    std::array<int8_t, 256> v{};
    v.fill(-1);
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kDigits[i])] = static_cast<int8_t>(i);
    return v;
  }();
  // One digit left over holds 6 bits, too few for a byte, so no encoder output has this length.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  uint32_t bits = 0;
  int count = 0;
  for (unsigned char c : text) {
    // Anything outside the alphabet is refused, including "=" padding and line breaks.
    if (value[c] < 0) return std::nullopt;
    bits = bits << 6 | static_cast<uint32_t>(value[c]);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>(bits >> count & 255));
    }
  }
  // Leftover bits are padding an encoder leaves at zero.
  if (bits & ((1u << count) - 1)) return std::nullopt;
  return out;
}

// The common reflected CRC-32: the register starts with all bits set and is inverted at the end,
// so empty input gives 0.
uint32_t Crc32(std::string_view data) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // One step per bit, lowest first; the table stores the result of eight steps so the main
      // loop can take a whole byte at a time.
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) crc = table[(crc ^ c) & 255] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace pm::TextCode
