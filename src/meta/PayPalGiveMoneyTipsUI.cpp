/*
 * Puts the cash amount into a localised hint before the panel opens, and leads on to the cash
 * panel from its button.
 */
#include "meta/PayPalGiveMoneyTipsUI.h"

#include "core/ButtonBinding.h"
#include "core/GameManagerHooks.h"
#include "core/GameTerms.h"
#include "core/NodeDisplay.h"
#include "platform/engine/Prefab.h"
#include "platform/services/Localization.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"

void PayPalGiveMoneyTipsUI::Awake() {
  PopUpPanel::Awake();
  ButtonBinding::Bind(goBtn.get(), this, &PayPalGiveMoneyTipsUI::GoBtn);
}

void PayPalGiveMoneyTipsUI::ShowUI(int value) {
  auto* loc = pm::Services::Get().localization.get();
  // Without a localisation service the term's key itself is shown.
  std::string text = loc ? loc->Get(GameTerms::PayPal_1) : GameTerms::PayPal_1;
  // Only the first star is replaced: with 20, "* won" becomes "20 won". A text without a star is
  // shown unchanged.
  if (size_t at = text.find('*'); at != std::string::npos) text.replace(at, 1, std::to_string(value));
  NodeDisplay::SetText(tips.get(), text);
  PopUpPanel::ShowUI();
}

void PayPalGiveMoneyTipsUI::GoBtn() {
  HideUI();
  if (GameManagerHooks* door = GameManagerHooks::Current()) door->ShowPaypalMainPageUI();
}

void PayPalGiveMoneyTipsUI::Deserialize(pm::PrefabReader& r) {
  PopUpPanel::Deserialize(r);
  r.Ref("tips", tips);
  r.NodeRef("goBtn", goBtn);
}
