#pragma once
#include "core/PopUpPanel.h"

namespace pm {
class Text;
}

// The one-time hint after the first cash prize: where the cash went, and a
// button to the cash panel.
class PayPalGiveMoneyTipsUI : public PopUpPanel {
 public:
  pm::Handle<pm::Text> tips;
  pm::Handle<pm::Node> goBtn;

  void ShowUI(int value);
  // Closes the hint and opens the cash panel.
  void GoBtn();

  void Awake() override;
  void Deserialize(pm::PrefabReader& r) override;
};
