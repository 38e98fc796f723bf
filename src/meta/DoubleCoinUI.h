#pragma once
#include "meta/BoostOfferUI.h"

// The double-coin offer: bills are doubled for 180 s more.
class DoubleCoinUI : public BoostOfferUI {
 public:
  const Offer& offer() const override;
};
