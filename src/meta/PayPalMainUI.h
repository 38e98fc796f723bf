#pragma once
#include <string>
#include <vector>

#include "core/PopUpPanel.h"
#include "platform/engine/Tween.h"

namespace pm {
class CanvasGroup;
class Image;
class InputField;
class Text;
}  // namespace pm

// The cash panel: the wheel's cash balance with its dollar sign, the payout
// account typed in once (kept in the record on this device only: nothing is
// ever sent, and no payout is made), and a ticker of sample wheel prizes.
class PayPalMainUI : public PopUpPanel {
 public:
  static constexpr int kAccountLimit = 64;  // characters kept of an account
  static constexpr float kTickerFade = 0.5f;
  static constexpr float kTickerHold = 1.0f;

  pm::Handle<pm::InputField> input;
  pm::Handle<pm::Text> moneyLab;
  pm::Handle<pm::CanvasGroup> item;  // the ticker line that fades
  pm::Handle<pm::Image> head;
  pm::Handle<pm::Text> countNum;
  std::vector<std::string> allHead;      // ticker pictures (sprite names)
  std::vector<std::string> allCountNum;  // ticker lines (localisation terms)
  pm::Handle<PopUpPanel> countTips;      // the confirmation once an account is in
  pm::Tween ani;

  void ShowUI() override;
  void HideUI() override;
  // The account typed in: kept (trimmed, at most kAccountLimit characters)
  // and saved at once; the field turns read-only for good. An empty entry
  // is ignored and the field stays editable.
  void OnEndEditCall(const std::string& msg);

  void Awake() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  void NextTicker();
};
