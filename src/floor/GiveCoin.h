#pragma once
#include <functional>
#include <vector>

#include "core/HandOver.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pm {
class Collider;
class Node;
}  // namespace pm

// A pile of coins on the floor (tag "GiveCoin"): the map's starting pile and
// coin gifts. It shows one coin model for every two coins of its value; the
// avatar collects it by standing in it, and the value is credited when the
// first coin of the burst lands. Collecting any pile marks the current map's
// starting pile as taken.
class GiveCoin : public pm::Component {
 public:
  static constexpr float kModelSpacing = 0.25f;
  static constexpr int kCoinsPerModel = 2;
  static constexpr float kLifeAfterCollection = 3.0f;

  pm::Handle<pm::Node> coinNode;          // parent of the coin models
  pm::Handle<pm::Collider> colliderSelf;  // the pile's trigger
  int coinNum = 0;
  std::vector<pm::Handle<pm::Node>> allCoin;
  bool canTake = true;

  // Loads the pile with `coins` coins (replacing any models it shows).
  virtual void SetState(int coins);
  // The avatar collects the pile; nothing the second time.
  virtual void TakeMoney();
  // A pile of `coins` already credited (a coin gift, paid at once so a scene
  // change cannot lose it), made at `at` under `parent`: it bursts to the
  // avatar straight away, a picture only. Null without a template.
  static GiveCoin* BurstCredited(int coins, pm::Vector3 at, pm::Node* parent);
  // Out: the middle of the pile's volume on the floor, while it is still to be collected.
  HandOver Spots() const;

  void OnEnable() override;
  void OnDisable() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  // The coins burst to the avatar; `credit` runs as the first one lands.
  void Burst(std::function<void()> credit);
};
