/*
 * Appends JSON tokens to the end of a caller's string, leaving commas, colons and braces to the
 * caller. A string is scanned first to choose between a plain copy, escaping byte by byte, and a
 * detour through nlohmann. Numbers are formatted into a stack buffer and then appended.
 */
#include "platform/services/JsonText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace pm::json_text {

namespace {
enum class Chars { Plain, Escaped, NotAscii };
Chars Classify(std::string_view s) {
  Chars kind = Chars::Plain;
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    // A high byte settles the answer at once; an escape does not, since a later byte may still
    // need the nlohmann route.
    if (u >= 0x80) return Chars::NotAscii;
    if (u < 0x20 || c == '"' || c == '\\') kind = Chars::Escaped;
  }
  return kind;
}
}  // namespace

void AppendString(std::string& out, std::string_view s) {
  Chars kind = Classify(s);
  if (kind == Chars::NotAscii) {
    // dump() throws on malformed UTF-8, and as no quote has been appended yet, the buffer is then
    // unchanged.
    out += nlohmann::json(s).dump();
    return;
  }
  out += '"';
  if (kind == Chars::Plain) {
    out += s;
    out += '"';
    return;
  }
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendBool(std::string& out, bool b) { out += b ? "true" : "false"; }

void AppendInt(std::string& out, int64_t n) {
  // The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room.
  std::array<char, 24> buf;
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), n);
  out.append(buf.data(), r.ptr);
}

void AppendUnsigned(std::string& out, uint64_t n) {
  std::array<char, 24> buf;
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), n);
  out.append(buf.data(), r.ptr);
}

void AppendDouble(std::string& out, double x) {
  if (!std::isfinite(x)) {
    out += "null";
    return;
  }
  // nlohmann's own formatting (a trailing ".0" on whole numbers, its switch
  // to exponents), which std::to_chars does not share.
  std::array<char, 64> buf;
  char* end = nlohmann::detail::to_chars(buf.data(), buf.data() + buf.size(), x);
  out.append(buf.data(), end);
}

}  // namespace pm::json_text
