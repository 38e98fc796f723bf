#pragma once
#include <optional>
#include <string>
#include <string_view>

// What the player may type as the payout account of the cash panel (kept in
// the record, never sent anywhere): spaces around it go, it is cut to
// kMaxLength characters, and text with control characters or that is not
// UTF-8 is refused. The cash panel stores only what Clean gives.
class AccountText {
 public:
  static constexpr size_t kMaxLength = 64;  // characters (code points)

  // The account to keep, or nothing (an empty or refused entry: the field stays editable).
  static std::optional<std::string> Clean(std::string_view typed);
};
