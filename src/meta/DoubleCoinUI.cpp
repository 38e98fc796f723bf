/*
 * Supplies the double-coin offer: Grant extends doubleCoinTimer, and Granted empties the
 * double-coin slot.
 */
#include "meta/DoubleCoinUI.h"

#include "core/UserData.h"

const BoostOfferUI::Offer& DoubleCoinUI::offer() const {
  static const Offer kOffer{"double_coin", "double_coin", &UserData::canFreeDoubleCoin, BoostPickups::Slot::DoubleCoin,
                            &UserData::doubleCoinTimer};
  return kOffer;
}
