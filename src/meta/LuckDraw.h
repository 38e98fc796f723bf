#pragma once
#include <string>
#include <vector>

class LuckPrice;

// Which of the wheel's six slots a spin wins. Each slot's prize weighs its
// `pr`; a skin only while some skin is not owned; cash only while the
// balance leaves room for it (less and less as it nears 100, never above
// 98). Every LuckNum weighted spins without cash, the best cash prize still
// allowed is forced instead of drawn.
class LuckDraw {
 public:
  // Whether a cash prize of `value` may be won with the balance `money`.
  static bool CashAllowed(int money, const std::string& value);
  // The winning slot (0 … 5) for `slots` (indexes into `prices`), or -1 when
  // no slot can win (nothing is changed then). `luckFull` counts the
  // weighted spins down and is set to `luckNum` when cash is forced. Draws
  // from the game's seeded generator.
  static int Choose(const std::vector<LuckPrice>& prices, const std::vector<int>& slots, int money, bool skinLeft,
                    int& luckFull, int luckNum);
};
