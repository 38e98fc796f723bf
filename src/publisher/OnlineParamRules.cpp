/*
 * Screens remote parameter values before they replace built-in ones. Check finds the key's rule,
 * parses the text with the reader for that rule's kind, then tests the range, and returns the
 * reason for a refusal or an empty string. The readers keep no state and signal bad input with
 * nullopt, so they can be called in any order.
 */
#include "publisher/OnlineParamRules.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

enum class Kind { Whole, Switch, Decimal, List };

// Both bounds are inclusive. They are doubles so that one table serves whole numbers and decimals;
// for a list they apply to each entry, not to its length.
struct Rule {
  std::string_view key;
  Kind kind;
  double min, max;
};

// Intervals are seconds (up to a day); counts and levels stay within what a player could reach.
constexpr double kDay = 86400;
constexpr Rule kRules[] = {
    {"inter_FirstTime", Kind::Whole, 0, kDay},
    {"inter_Time", Kind::Whole, 0, kDay},
    {"ShowMoreGame", Kind::Switch, 0, 1},
    {"NextLevelPay", Kind::List, 1, 10'000'000},
    {"GoodsData", Kind::List, 1, 100'000},
    {"EatSpeed", Kind::Decimal, 0.25, 4},
    {"ShowLuckRotate", Kind::Switch, 0, 1},
    {"LuckNum", Kind::Whole, 0, 1000},
    {"IV1_PreTimesN", Kind::Whole, 0, 100'000},
    {"IV1_PerM", Kind::Whole, 1, 100'000},
    {"IV1_MinTimeL", Kind::Decimal, 0, kDay},
    {"IV2_PreTimesN", Kind::Whole, 0, 100'000},
    {"IV2_PerM", Kind::Whole, 1, 100'000},
    {"IV2_MinTimeL", Kind::Decimal, 0, kDay},
    {"NewUserRVCount", Kind::Whole, 0, 100'000},
    {"NewUserAdsCount", Kind::Whole, 0, 100'000},
    {"NewUserPassXLevel", Kind::Whole, 0, 100'000},
    {"IsShowAuthView", Kind::Switch, 0, 1},
    {"Auto_Show_IVSwitch_OnlineParam", Kind::Whole, 0, 1'000'000},
    {"Auto_Show_IV_MinTime_OnlineParam", Kind::Whole, 0, kDay},
    {"Auto_Show_IV_Counts_OnlineParam", Kind::Whole, 0, 100'000},
};

// Removes plain spaces only; a tab or line break stays and makes the readers refuse the text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Shortens the six decimals of std::to_string for messages: 0.250000 becomes 0.25, and
// 86400.000000 loses its decimals and the dot but keeps the zeros of 86400.
std::string Num(double v) {
  std::string s = std::to_string(v);
  while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
    bool dot = s.back() == '.';
    s.pop_back();
    if (dot) break;
  }
  return s;
}

std::string Range(const Rule& r) { return Num(r.min) + " to " + Num(r.max); }

// One more than the number of commas, so an empty text counts as one entry.
size_t Entries(std::string_view text) {
  size_t n = 1;
  for (char c : text) n += c == ',';
  return n;
}

}  // namespace

std::optional<int64_t> OnlineParamRules::Int(std::string_view text) {
  text = Trim(text);
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be consumed: "12" is read, while "12x", "1.5", "+5" and a number too large
  // for 64 bits are refused.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<double> OnlineParamRules::Number(std::string_view text) {
  text = Trim(text);
  // Plain decimals only: no "nan", "inf", hexadecimal or locale forms.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return std::nullopt;
  // strtod needs a terminated string, which a string_view does not promise, hence the copy.
  std::string s(text);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The character filter still lets through "1e999", which overflows to infinity, and "1-2", which
  // is read only in part; both are refused here.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::vector<int>> OnlineParamRules::IntList(std::string_view text) {
  std::vector<int> out;
  for (;;) {
    size_t comma = text.find(',');
    auto v = Int(text.substr(0, comma));
    // An empty entry fails in Int, so "1,,2", "1,2," and an empty text are refused whole. The
    // 32-bit test must come before the narrowing cast.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    out.push_back(static_cast<int>(*v));
    if (comma == std::string_view::npos) return out;
    text.remove_prefix(comma + 1);
  }
}

std::string OnlineParamRules::Check(std::string_view key, std::string_view value, std::string_view builtIn) {
  const Rule* rule = nullptr;
  for (const Rule& r : kRules)
    if (r.key == key) rule = &r;
  // An unknown key is accepted unread, so a new parameter gets no checks until it has a row in
  // kRules.
  if (!rule) return "";
  switch (rule->kind) {
    case Kind::Switch:
    case Kind::Whole: {
      auto v = Int(value);
      if (!v) return "not a whole number";
      if (rule->kind == Kind::Switch && *v != 0 && *v != 1) return "not 0 or 1";
      if (*v < rule->min || *v > rule->max) return "outside " + Range(*rule);
      return "";
    }
    case Kind::Decimal: {
      auto v = Number(value);
      if (!v) return "not a finite number";
      if (*v < rule->min || *v > rule->max) return "outside " + Range(*rule);
      return "";
    }
    case Kind::List: {
      auto list = IntList(value);
      if (!list) return "not a comma-separated list of whole numbers";
      // The built-in text sets the length: against "10,20,30", the value "10,20" gives "2 entries
      // where 3 are needed".
      size_t want = Entries(builtIn);
      if (list->size() != want)
        return std::to_string(list->size()) + " entries where " + std::to_string(want) + " are needed";
      for (int v : *list)
        if (v < rule->min || v > rule->max) return "an entry outside " + Range(*rule);
      return "";
    }
  }
  return "";
}
