#pragma once
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Built-in defaults of the game's online parameters, answered until remote
// values arrive.
class PXNParams {
 public:
  using Value = std::variant<int, std::string>;
  using Table = std::vector<std::pair<std::string, Value>>;
  // The eight parameters in key order.
  static const Table& OnlineParamDic();
  static std::string Text(const Value& v);
  // The next-map prices and dish values come from the game's configuration
  // (comma-separated, in their parameters' order): set before the remote
  // configuration starts, so that its defaults change nothing. Empty until then.
  static void UseConfiguration(std::string nextLevelPay, std::string goodsData);

 private:
  static Table& Defaults();
};
