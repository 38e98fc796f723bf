#pragma once
#include "meta/BoostOfferUI.h"

// The fast-eating offer (a pick-up of the double-coin slot): guests eat twice as fast for 180 s more.
class EatSpeedUI : public BoostOfferUI {
 public:
  const Offer& offer() const override;
};
