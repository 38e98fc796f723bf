#pragma once
#include <vector>

#include "platform/engine/System.h"

namespace pm {
class Node;
}
class GiveCoin;

// The coin piles lying in an engine's scenes, kept by the piles themselves
// while they are enabled (the dump lists them; nothing searches the scene).
class CoinPiles : public pm::System {
 public:
  // The list of the engine `n` belongs to.
  static CoinPiles& Of(const pm::Node& n);
  void Add(GiveCoin* pile) { piles_.push_back(pile); }
  void Remove(GiveCoin* pile);
  // Piles in the order they were enabled.
  const std::vector<GiveCoin*>& piles() const { return piles_; }

 private:
  std::vector<GiveCoin*> piles_;
};
