/*
 * Turns a progress record into a text code and back. Make writes the record as text, packs it,
 * appends the text's checksum and encodes the result; Read undoes this in reverse order and stops
 * at the first test that fails, which decides the Refusal. The caller's record is assigned only
 * after the last test, and TermOf gives the term to show for the answer.
 */
#include "core/ProgressCode.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "core/GameTerms.h"
#include "core/JsonTextWriter.h"
#include "platform/services/Files.h"
#include "platform/services/TextCode.h"

namespace {

// A record's text is a few kilobytes; anything near this is not a record.
constexpr size_t kMaxText = size_t{256} << 10;

// Low byte first on any machine: 0x01020304 is stored as 04 03 02 01. GetU32 must keep the same
// order, or codes already handed out stop reading.
void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i) & 255));
}
uint32_t GetU32(std::string_view s) {
  uint32_t v = 0;
  // Needs at least 4 bytes in `s`. The cast keeps a byte above 127 from spreading its sign over
  // the higher bits.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[i]);
  return v;
}

}  // namespace

const char* ProgressCode::TermOf(Refusal r) {
  switch (r) {
    case Refusal::None: return GameTerms::ProgressPasted;
    case Refusal::Empty: return GameTerms::CodeEmpty;
    case Refusal::Foreign: return GameTerms::CodeForeign;
    case Refusal::Newer: return GameTerms::CodeNewer;
    case Refusal::Damaged: return GameTerms::CodeDamaged;
    case Refusal::Unusable: return GameTerms::CodeUnusable;
  }
  return GameTerms::CodeDamaged;
}

std::string ProgressCode::Make(const UserData& record) {
  JsonTextWriter writer;
  const std::string& text = writer.Write(record);
  std::string payload = pm::TextCode::Pack(text);
  // The checksum covers the unpacked text, so Read can compare it only after unpacking.
  PutU32(payload, pm::TextCode::Crc32(text));
  return std::string(kPrefix) + std::to_string(kVersion) + "-" + pm::TextCode::Base64Encode(payload);
}

ProgressCode::Refusal ProgressCode::Read(std::string_view code, UserData& out, std::string* detail) {
  auto why = [&](Refusal r, std::string text) {
    if (detail) *detail = std::move(text);
    return r;
  };
  std::string clean;
  for (char c : code)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean.push_back(c);
  if (clean.empty()) return why(Refusal::Empty, "no code was given");
  // Anything over 512 KiB is also answered as Foreign, before any decoding is done.
  if (clean.size() > kMaxText * 2 || !std::string_view(clean).starts_with(kPrefix))
    return why(Refusal::Foreign, "it does not start with " + std::string(kPrefix));
  std::string_view rest = std::string_view(clean).substr(kPrefix.size());
  // The prefix's own dash is already cut off, so the first one found ends the version. Later
  // dashes belong to the payload, as URL-safe base64 uses that character.
  const size_t dash = rest.find('-');
  int version = 0;
  // Without a dash the range is empty and from_chars reports an error. `end` must land on the
  // dash, so "1x-" is refused although it begins with a number.
  auto [end, err] = std::from_chars(rest.data(), rest.data() + (dash == std::string_view::npos ? 0 : dash), version);
  if (dash == std::string_view::npos || dash == 0 || err != std::errc() || end != rest.data() + dash)
    return why(Refusal::Foreign, "no version number after " + std::string(kPrefix));
  if (version > kVersion)
    return why(Refusal::Newer,
               "version " + std::to_string(version) + ", this build reads up to " + std::to_string(kVersion));
  // Only zero gets this far: a minus sign would have put the dash at position 0.
  if (version < 1) return why(Refusal::Foreign, "version " + std::to_string(version) + " was never made");
  std::optional<std::string> payload = pm::TextCode::Base64Decode(rest.substr(dash + 1));
  // Four checksum bytes and at least one byte of packed text.
  if (!payload || payload->size() < 5) return why(Refusal::Damaged, "the code is cut short or has stray characters");
  const uint32_t sum = GetU32(std::string_view(*payload).substr(payload->size() - 4));
  std::optional<std::string> text =
      pm::TextCode::Unpack(std::string_view(*payload).substr(0, payload->size() - 4), kMaxText);
  if (!text || pm::TextCode::Crc32(*text) != sum) return why(Refusal::Damaged, "the checksum does not match");

  // Past the checksum the text is what a game wrote; it is still read as
  // outside input, within the save's own limits.
  nlohmann::json value;
  std::string parseError;
  pm::JsonLimits limits;
  limits.maxBytes = kMaxText;
  limits.maxItems = 10000;
  if (!pm::ParseJsonBounded(*text, limits, value, parseError)) return why(Refusal::Unusable, parseError);
  // Read into a local first, so an unusable record leaves `out` as it was.
  UserData record;
  UserData::ReadResult read = UserData::FromJson(value, record);
  if (!read.usable()) return why(Refusal::Unusable, read.error);
  out = std::move(record);
  // An accepted code may still report something here: the first repair made to the record.
  if (detail) *detail = read.repairs.empty() ? "" : read.repairs.front();
  return Refusal::None;
}
