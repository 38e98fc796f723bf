#pragma once
#include "meta/BoostOfferUI.h"

// The fast-cooking offer (a pick-up of the double-coin slot): machines cook faster for 180 s more.
class DealSpeedUI : public BoostOfferUI {
 public:
  const Offer& offer() const override;
};
