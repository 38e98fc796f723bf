#pragma once
#include <string>

#include "core/GameEnums.h"
#include "core/PopUpPanel.h"

namespace pm {
class Text;
}

// What a spin of the lucky wheel won: the prize's icon (a won skin as its
// model) and a message. Closing it after a cash prize sends five cash icons
// to the HUD's cash counter, which shows the new balance once they are
// there; after the first cash prize ever it also brings the cash hint.
class TakePriceUI : public PopUpPanel {
 public:
  static constexpr int kCashIcons = 5;
  static constexpr float kPulseScale = 1.1f;
  static constexpr float kPulseTime = 0.1f;

  pm::Handle<pm::Node> RockNode, CoinNode, SkinNode, MoreTakeNode, DoubleCoinNode, DealSpeedNode, EatSpeedNode,
      MoneyNode;
  pm::Handle<pm::Node> SkinMeshNode;  // holds the won skin's model
  pm::Handle<pm::Text> msgLab;
  AllLuckKind nowKind = AllLuckKind::Coin;
  int moneyNum = 0;

  void ShowUI(AllLuckKind kind, const std::string& msg, const std::string& skinID, int money);
  void CloseMe() override;
  // Also when every panel is closed at once: a cash counter waiting for
  // icons that will never fly is let go.
  void HideUI() override;

  void Deserialize(pm::PrefabReader& r) override;

 private:
  void FlyCash();
  void ClearSkin();
  bool cashFlying_ = false;
  bool closing_ = false;
};
