#pragma once
#include <string>
#include <string_view>

namespace pm {

// Decodes UTF-8; malformed bytes become U+FFFD (which then draws as nothing).
void DecodeUtf8(std::string_view s, std::u32string& out);

}  // namespace pm
