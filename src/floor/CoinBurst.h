#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Handle.h"

namespace pm {
class Node;
}

// Collected coins jump up and scatter, spinning and shrinking, then fly to
// the avatar. The value is credited by the completion, which runs once, when
// the first coin lands: the flying coins are only a picture.
class CoinBurst {
 public:
  static constexpr float kSpinTime = 0.6f;
  static constexpr float kScatterTime = 0.5f;
  static constexpr float kFlyAfter = 0.1f;
  static constexpr float kMinScale = 0.5f;
  static constexpr float kMaxScale = 0.65f;
  static constexpr float kSpread = 3.0f;  // half the scatter's width and depth
  static constexpr float kMinRise = 2.0f;
  static constexpr float kMaxRise = 4.0f;

  // Bursts every live coin of `coins` (each a coin model with a Coin, a
  // rigid body and colliders). `done` runs when the first coin lands, or at
  // once when there is no coin to land, so a bill is never lost.
  static void Run(const std::vector<pm::Handle<pm::Node>>& coins, std::function<void()> done);

 private:
  static void Burst(pm::Node& coin, const std::shared_ptr<std::function<void()>>& done);
};
