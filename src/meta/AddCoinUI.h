#pragma once
#include "meta/BoostOfferUI.h"

// The coin gift's offer: 50 coins, credited at once.
class AddCoinUI : public BoostOfferUI {
 public:
  const Offer& offer() const override;
};
