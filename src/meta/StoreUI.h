#pragma once
#include <vector>

#include "core/PopUpPanel.h"
#include "platform/engine/Math.h"

namespace pm {
class Button;
class Image;
class Text;
}  // namespace pm

// The store panel: gem packs, the advert-free mode, the package (the mode
// and bonus gems) through the store, and 20 free gems for a rewarded advert
// at most once every 300 seconds.
class StoreUI : public PopUpPanel {
 public:
  static constexpr int kFreeRock = 20;
  static constexpr int64_t kFreeRockCooling = 300;
  static constexpr const char* kFreeRockPlacement = "free_diamond";
  // The products of the gem buttons, in button order (BuyRock1 ... BuyRock5).
  static const char* const kRockProducts[5];

  pm::Handle<pm::Text> rockLab;
  pm::Handle<pm::Node> BuyNoADNode;
  pm::Handle<pm::Node> NoADOwnedNode;  // says the mode is on, where the offers were
  pm::Handle<pm::Image> adRockBG;
  pm::Handle<pm::Text> adRockTips;
  pm::Vector4 canAD{1, 1, 1, 1}, noAD{0.6f, 0.6f, 0.6f, 1};  // the free-gems button, available and cooling
  pm::Handle<pm::Node> giftBtn, noADBtn, adRockBtn;
  std::vector<pm::Handle<pm::Node>> rockBtns;
  // The store's price of each product: the package, the advert-free mode, then the gem packs.
  pm::Handle<pm::Text> giftPriceLab, noADPriceLab;
  std::vector<pm::Handle<pm::Text>> rockPriceLabs;

  void ShowUI() override;
  // The advert-free offers only while the mode is not owned; prices as the store gives them.
  void SetUIState();
  void BuyGiftClick();
  void BuyNoADClick();
  void ADRockClick();
  void BuyRock1Click() { BuyRock(0); }
  void BuyRock2Click() { BuyRock(1); }
  void BuyRock3Click() { BuyRock(2); }
  void BuyRock4Click() { BuyRock(3); }
  void BuyRock5Click() { BuyRock(4); }
  // Whether the free gems can be had now (a clock set back more than the
  // cooling time does not keep them away).
  static bool FreeRockReady(int64_t adRockTimer, int64_t now);

  void Awake() override;
  void FixedUpdate() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  void ShowOffers();
  void ShowPrices();
  void BuyRock(int index);
  void Buy(const char* product, bool offersChange);
};
