#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "OffscreenScene.h"
#include "core/PopUpPanel.h"
#include "core/SceneWorld.h"
#include "floor/LuckRotate.h"
#include "meta/PayPalGiveMoneyTipsUI.h"
#include "meta/TakePriceUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "publisher/PXNSDKManager.h"

namespace {

// The boost, prize and cash panels and the wheel view drawn offscreen on a
// phone's portrait screen (390 x 844 CSS pixels). With PANMIRE_SHOT_DIR set
// the frames are written there as PNGs to look at.
class PanelsTest : public OffscreenScene<SceneWorld, 390, 844> {
 protected:
  static constexpr float kMinText = 9;     // CSS pixels
  static constexpr float kMinButton = 40;  // CSS pixels each way

  void Shot(const std::string& name) { Draw(name, 2); }
  // Brightness at a screen point (origin bottom left), 0..1.
  float Light(pm::Vector2 s) const {
    pm::Vector3 c = At(s);
    return (c.x + c.y + c.z) / 3;
  }
  // Every label of `root` shown is at least kMinText tall on screen, every
  // button kMinButton both ways, and all of it lies on the screen.
  void ExpectReadable(const pm::Node& root) {
    const float scale = pm::Canvas::Get()->scaleFactor();
    std::vector<pm::Text*> texts;
    root.GetComponentsInChildren(texts);
    for (const pm::Text* t : texts)
      if (!t->text.empty()) EXPECT_GE(t->fontSize * scale, kMinText) << t->node()->Path();
    std::vector<pm::Button*> buttons;
    root.GetComponentsInChildren(buttons);
    for (const pm::Button* b : buttons) {
      pm::Rect r = b->node()->GetComponent<pm::RectTransform>()->GetScreenRect();
      EXPECT_GE(r.width, kMinButton) << b->node()->Path();
      EXPECT_GE(r.height, kMinButton) << b->node()->Path();
      EXPECT_GE(r.x, 0) << b->node()->Path();
      EXPECT_LE(r.x + r.width, kW) << b->node()->Path();
      EXPECT_GE(r.y, 0) << b->node()->Path();
      EXPECT_LE(r.y + r.height, kH) << b->node()->Path();
    }
  }
  // The panel is open, centred, drawn over a dimmed screen and readable.
  void ExpectShown(PopUpPanel& p, const std::string& name) {
    Run(0.5);
    Shot(name);
    ASSERT_TRUE(p.isOpen()) << name;
    pm::Rect box = p.allUI->GetComponent<pm::RectTransform>()->GetScreenRect();
    EXPECT_NEAR(box.x + box.width / 2, kW / 2.0f, 2) << name;
    EXPECT_NEAR(box.y + box.height / 2, kH / 2.0f, 2) << name;
    EXPECT_GT(Light({box.x + 30, box.y + box.height / 2}), 0.85f) << name << ": the panel's box";
    EXPECT_LT(Light({kW / 2.0f, 8}), 0.5f) << name << ": the screen behind is dimmed";
    ExpectReadable(*p.node());
  }
};

TEST_F(PanelsTest, TheOfferPanelsReadWellOnAPhone) {
  StartGame();
  Run(4);
  user().canFreeMoreTake = false;  // the advert and gem buttons
  struct Case {
    void (GameManager::*open)();
    pm::Handle<PopUpPanel> GameManager::*panel;
  } cases[] = {{&GameManager::ShowAddCoinUIClick, &GameManager::addCoinUI},
               {&GameManager::ShowDoubleCoinUIClick, &GameManager::doubleCoinUI},
               {&GameManager::ShowMoreTakeUIClick, &GameManager::moreTakeUI},
               {&GameManager::ShowAddEatSpeedUIClick, &GameManager::eatSpeedUI},
               {&GameManager::ShowAddDealSpeedUIClick, &GameManager::dealSpeedUI}};
  for (const auto& c : cases) {
    (gm().*c.open)();
    PopUpPanel& p = *(gm().*c.panel);
    ExpectShown(p, p.TypeName());
  }
}

TEST_F(PanelsTest, ThePrizeAndCashPanelsReadWellOnAPhone) {
  StartGame();
  Run(4);
  gm().ShowTakePriceUI(AllLuckKind::Money, "You won $10!", "", 10);
  ExpectShown(*gm().takePriceUI, "TakePriceUI");
  gm().takePriceUI->HideUI();
  gm().ShowPaypalTipUI(10);
  ExpectShown(*gm().payPalGiveMoneyTipsUI, "PayPalGiveMoneyTipsUI");
  gm().payPalGiveMoneyTipsUI->GoBtn();
  ExpectShown(*gm().payPalMainUI, "PayPalMainUI");
  gm().payPalCountTipsUI->ShowUI();
  ExpectShown(*gm().payPalCountTipsUI, "PayPalCountTips");
}

TEST_F(PanelsTest, TheWheelViewShowsTheWheelAndItsButtons) {
  StartGame([this] { user().NowLevel = 2; });
  map().SetLuckRotateState(true);
  Run(0.5);
  Shot("wheel_floor");
  std::vector<uint8_t> floor = pixels_;
  map().luckRotate->ShowUI();
  Run(0.6);
  Shot("LuckRotateUI");
  ASSERT_TRUE(gm().LuckRotateUI->activeInHierarchy());
  EXPECT_FALSE(gm().HideGroup->activeInHierarchy());
  ExpectReadable(*gm().LuckRotateUI);
  // The wheel's own camera draws the wheel large in the middle of the screen.
  int changed = 0;
  for (int y = kH / 2 - 120; y < kH / 2 + 120; y += 8)
    for (int x = kW / 2 - 120; x < kW / 2 + 120; x += 8) {
      size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
      changed += std::abs(pixels_[i] - floor[i]) + std::abs(pixels_[i + 1] - floor[i + 1]) > 60;
    }
  EXPECT_GT(changed, 30 * 30 * 7 / 10);
}

}  // namespace
