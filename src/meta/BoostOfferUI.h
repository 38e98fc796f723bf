#pragma once
#include <cstdint>

#include "core/PopUpPanel.h"
#include "meta/BoostPickups.h"

class UserData;

// What the five offer panels share: the free button for the first
// acceptance of each offer in a saved game, the advert button after that,
// and the grant. A grant is saved at once. An advert's reward is granted
// whenever it comes (the panel closed meanwhile, or the scene changed):
// the player watched it.
class BoostOfferUI : public PopUpPanel {
 public:
  static constexpr int kGiftCoins = 50;

  // What one panel offers.
  struct Offer {
    const char* placement;  // the advert placement
    const char* shownKey;   // the key reported when the advert button shows
    bool UserData::*freeFlag;
    BoostPickups::Slot slot;
    int64_t UserData::*boostEnd;  // the timed boost granted; null: the coin gift
  };
  virtual const Offer& offer() const = 0;

  pm::Handle<pm::Node> adNode, freeNode;  // the advert and free buttons (one shows)

  void ShowUI() override;
  void FreeBtnClick();
  void ADBtnClick();

  // The grant alone (record, saved): 180 s more of the boost, or the coin
  // gift credited at once with its coins bursting from the avatar's feet.
  static void Grant(const Offer& offer);

  void Awake() override;
  void Deserialize(pm::PrefabReader& r) override;

 protected:
  // After a grant: the panel goes at once and a pick-up of its slot still
  // lying in `pickups`' scene goes too.
  static void Granted(const pm::Handle<BoostOfferUI>& panel, const pm::Handle<BoostPickups>& pickups,
                      BoostPickups::Slot slot);
};
