#include "core/AccountText.h"

namespace {

// Length of the UTF-8 sequence starting at `s[i]` and its code point; 0 when it is not valid UTF-8.
size_t Sequence(std::string_view s, size_t i, char32_t& cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  cp = n == 1 ? c : c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not characters.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return n;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<std::string> AccountText::Clean(std::string_view typed) {
  while (!typed.empty() && IsSpace(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && IsSpace(typed.back())) typed.remove_suffix(1);
  std::string out;
  size_t characters = 0;
  for (size_t i = 0; i < typed.size();) {
    char32_t cp = 0;
    size_t n = Sequence(typed, i, cp);
    if (n == 0) return std::nullopt;
    // C0 and C1 controls and DEL (a line break in the middle of it among them).
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return std::nullopt;
    if (characters < kMaxLength) {
      out.append(typed.substr(i, n));
      ++characters;
    }
    i += n;
  }
  // Cut short, the account must not end in spaces it did not end in.
  while (!out.empty() && IsSpace(out.back())) out.pop_back();
  if (out.empty()) return std::nullopt;
  return out;
}
