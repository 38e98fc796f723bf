#pragma once
#include <string>
#include <utility>
#include <variant>
#include <vector>

enum class PXNParamKey : int;

// Built-in defaults of the game's online parameters, answered until remote
// values arrive.
class PXNParams {
 public:
  using Value = std::variant<int, std::string>;
  using Table = std::vector<std::pair<std::string, Value>>;
  // The eight parameters in key order. The next-map prices are the
  // configuration's own, set once it is loaded (empty before); the dish
  // prices are "3,3,3,3,3,3,3", as the publisher ships them.
  static const Table& OnlineParamDic();
  // Replaces a parameter's default; before the remote-configuration layer
  // starts (it takes the table over then).
  static void SetDefault(PXNParamKey key, Value v);
  static std::string Text(const Value& v);
  // The built-in whole number of `key`, what a malformed remote value falls
  // back to (0 for a parameter that is text).
  static int BuiltInInt(PXNParamKey key);

 private:
  static Table& Defaults();
};
