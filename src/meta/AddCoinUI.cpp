/*
 * Supplies the coin gift's offer; its null boostEnd makes Grant credit coins.
 */
#include "meta/AddCoinUI.h"

#include "core/UserData.h"

const BoostOfferUI::Offer& AddCoinUI::offer() const {
  static const Offer kOffer{"free_coin", "free_coin", &UserData::canFreeAddCoin, BoostPickups::Slot::AddCoin, nullptr};
  return kOffer;
}
