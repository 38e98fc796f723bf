/*
 * Supplies the fast-eating offer: Grant extends eatSpeedTimer, and Granted empties the shared
 * double-coin slot.
 */
#include "meta/EatSpeedUI.h"

#include "core/UserData.h"

const BoostOfferUI::Offer& EatSpeedUI::offer() const {
  static const Offer kOffer{"EatSpeed", "double_coin", &UserData::canFreeEatSpeed, BoostPickups::Slot::DoubleCoin,
                            &UserData::eatSpeedTimer};
  return kOffer;
}
