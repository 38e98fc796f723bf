#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a remote value of each online parameter may be, and the one reading of
// the texts: whole numbers, 0/1 switches, numbers, and comma-separated lists
// of whole numbers. A remote value that fails keeps the built-in value.
class OnlineParamRules {
 public:
  // Why `value` cannot stand for `key` ("" when it can). A list must have as
  // many entries as `builtIn` (the parameter's built-in text). Keys without
  // a rule take any text.
  static std::string Check(std::string_view key, std::string_view value, std::string_view builtIn);

  // The readings, all strict: surrounding spaces are allowed, nothing else.
  static std::optional<int64_t> Int(std::string_view text);
  static std::optional<double> Number(std::string_view text);  // finite decimal numbers only
  static std::optional<std::vector<int>> IntList(std::string_view text);
};
