#pragma once
// Bytes as text a person can copy and paste (moving progress between
// devices), and the pieces that make such text short and safe to check: a
// small LZ77 packer for text with long repeats (a saved record repeats each
// map's entry), URL-safe base64, and CRC-32.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pm::TextCode {

// Packed form of `data`: runs of literal bytes and back references of up to
// 4,096 bytes away. Unpack(Pack(x)) == x for every x.
std::string Pack(std::string_view data);
// The bytes `packed` stands for, or nothing when it is not a whole packed
// stream (cut short, a reference before the start) or would exceed `limit`.
std::optional<std::string> Unpack(std::string_view packed, size_t limit);

// URL-safe base64 without padding; Decode refuses any other character
// (whitespace included: callers strip it) and a length no encoding has.
std::string Base64Encode(std::string_view data);
std::optional<std::string> Base64Decode(std::string_view text);

uint32_t Crc32(std::string_view data);

}  // namespace pm::TextCode
