#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// JSON text appended to a buffer exactly as nlohmann's compact dump() writes
// it, so text built without a DOM reads and compares as the DOM's would.
namespace pm::json_text {

// A quoted string; text that is not plain ASCII goes through nlohmann's own
// escaping (and its check of the UTF-8).
void AppendString(std::string& out, std::string_view s);
void AppendBool(std::string& out, bool b);
void AppendInt(std::string& out, int64_t n);
void AppendUnsigned(std::string& out, uint64_t n);
// Shortest round-trip digits; not finite is null.
void AppendDouble(std::string& out, double x);

}  // namespace pm::json_text
