#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/AccountText.h"

namespace {

TEST(AccountTextTest, TrimsCapsAndRefusesControlCharacters) {
  const std::string longest(AccountText::kMaxLength, 'a');
  struct Case {
    std::string typed;
    std::optional<std::string> kept;
  } cases[] = {
      {"  player@example.com \t", "player@example.com"},
      {"\xe7\x8e\xa9\xe5\xae\xb6 7", "\xe7\x8e\xa9\xe5\xae\xb6 7"},  // Chinese letters are letters
      {longest + "bcd", longest},
      {std::string(AccountText::kMaxLength - 1, 'a') + " tail", std::string(AccountText::kMaxLength - 1, 'a')},
      {std::string(200, 'x') + "\x01", std::nullopt},  // refused wherever the control sits
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"one\ntwo", std::nullopt},
      {"esc\x1b[2J", std::nullopt},
      {"del\x7f", std::nullopt},
      {"c1\xc2\x85", std::nullopt},       // U+0085, a line break of its own
      {"bad\xff", std::nullopt},          // not UTF-8
      {"over\xc0\xaf", std::nullopt},     // an overlong '/'
      {"half\xe7\x8e", std::nullopt},     // a cut sequence
      {"sur\xed\xa0\x80", std::nullopt},  // a surrogate
      {std::string("nul\0x", 5), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(AccountText::Clean(c.typed), c.kept) << c.typed;
}

}  // namespace
