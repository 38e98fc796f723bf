/*
 * Supplies the fast-cooking offer: Grant extends dealSpeedTimer, and Granted empties the shared
 * double-coin slot.
 */
#include "meta/DealSpeedUI.h"

#include "core/UserData.h"

const BoostOfferUI::Offer& DealSpeedUI::offer() const {
  static const Offer kOffer{"DealSpeed", "double_coin", &UserData::canFreeDealSpeed, BoostPickups::Slot::DoubleCoin,
                            &UserData::dealSpeedTimer};
  return kOffer;
}
