#pragma once
#include "meta/BoostOfferUI.h"

namespace pm {
class Text;
}

// The carry-more offer: no carry limit for 180 s more, by advert (the first
// time free) or for 25 gems.
class MoreTakeUI : public BoostOfferUI {
 public:
  static constexpr int kRockPrice = 25;

  pm::Handle<pm::Text> rockNum;                // the player's gems, while open
  pm::Handle<pm::Node> rockNode, rockBuyNode;  // the gem option and its button

  const Offer& offer() const override;
  void ShowUI() override;
  void PayRockClick();

  void Awake() override;
  void FixedUpdate() override;
  void Deserialize(pm::PrefabReader& r) override;
};
