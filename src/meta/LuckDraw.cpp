/*
 * Draws a prize slot by weight, with a counter that brings a cash prize when it runs out. Choose
 * adds up the slots' weights and notes the largest cash prize allowed on the way. It then returns
 * that slot, or draws a number and goes through the weights again to find where it falls.
 */
#include "meta/LuckDraw.h"

#include <charconv>

#include "core/LuckPrice.h"
#include "platform/engine/Random.h"

namespace {
int Value(const std::string& text) {
  int v = 0;
  // Text that doesn't start with a number leaves v at 0.
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}
}  // namespace

bool LuckDraw::CashAllowed(int money, const std::string& value) {
  auto is = [&value](std::initializer_list<const char*> barred) {
    for (const char* b : barred)
      if (value == b) return true;
    return false;
  };
  // At 92, "10" is barred and "5" still allowed; from 99 on no cash is.
  if (money < 70) return true;
  if (money < 80) return !is({"30"});
  if (money < 90) return !is({"20", "30"});
  if (money < 95) return !is({"10", "20", "30"});
  if (money <= 98) return !is({"5", "10", "20", "30"});
  return false;
}

int LuckDraw::Choose(const std::vector<LuckPrice>& prices, const std::vector<int>& slots, int money, bool skinLeft,
                     int& luckFull, int luckNum) {
  int total = 0, bestCash = -1, bestValue = 0;
  auto weight = [&](size_t slot) -> int {
    int at = slots[slot];
    if (at < 0 || at >= static_cast<int>(prices.size())) return 0;
    const LuckPrice& p = prices[static_cast<size_t>(at)];
    switch (p.kind) {
      case AllLuckKind::Skin:
        if (!skinLeft) return 0;
        break;
      case AllLuckKind::Money:
        if (!CashAllowed(money, p.value)) return 0;
        // Remembered even when it weighs nothing; the earlier slot keeps a tie.
        if (bestCash < 0 || Value(p.value) > bestValue) {
          bestCash = static_cast<int>(slot);
          bestValue = Value(p.value);
        }
        break;
      default: break;
    }
    return p.pr > 0 ? p.pr : 0;
  };
  for (size_t i = 0; i < slots.size(); ++i) total += weight(i);
  // If no cash prize is allowed, the draw goes on by weight even with the counter run out.
  if (bestCash >= 0 && luckFull <= 0) {
    luckFull = luckNum;
    return bestCash;
  }
  if (total <= 0) return -1;
  --luckFull;
  int r = pm::Random::Range(0, total);
  for (size_t i = 0; i < slots.size(); ++i) {
    // With weights 3, 0, 5 and r = 3, r becomes 0, 0 and -5, which picks slot 2; a slot of weight
    // 0 can't be drawn.
    r -= weight(i);
    if (r < 0) return static_cast<int>(i);
  }
  return -1;
}
