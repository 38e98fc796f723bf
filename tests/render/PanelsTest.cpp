#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "OffscreenScene.h"
#include "core/PopUpPanel.h"
#include "core/SceneWorld.h"
#include "floor/LuckRotate.h"
#include "meta/PayPalGiveMoneyTipsUI.h"
#include "meta/SkinNode.h"
#include "meta/SkinUI.h"
#include "meta/TakePriceUI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "publisher/PXNSDKManager.h"

namespace {

constexpr float kMinText = 9;     // CSS pixels
constexpr float kMinButton = 40;  // CSS pixels each way

bool Within(const pm::Rect& in, const pm::Rect& out) {
  return in.x >= out.x - 1 && in.y >= out.y - 1 && in.x + in.width <= out.x + out.width + 1 &&
         in.y + in.height <= out.y + out.height + 1;
}

// Where the panels are laid out: every caption shown under `root` at least
// kMinText tall (through every scale above it) and drawn inside `box`, no
// two captions over each other, every button at least kMinButton both ways
// and on the screen. `cssPixel`: screen pixels per CSS pixel.
void ExpectReadable(const pm::Node& root, const pm::Rect& box, const std::string& where, float cssPixel = 1) {
  const pm::Input& in = pm::Engine::Get().input();
  const pm::Rect screen{0, 0, static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
  EXPECT_TRUE(Within(box, screen)) << where;
  const pm::Font* font = pm::Font::Default();
  ASSERT_TRUE(font);
  std::vector<pm::Text*> texts;
  root.GetComponentsInChildren(texts);
  std::vector<std::pair<const pm::Text*, pm::Rect>> shown;
  for (const pm::Text* t : texts) {
    pm::Rect r;
    const auto* rt = t->node()->GetComponent<pm::RectTransform>();
    if (!t->node()->activeInHierarchy() || !rt || rt->rect().height <= 0 || !pm::UiTextScreenRect(*t, *rt, *font, r))
      continue;
    const std::string name = where + ": " + t->node()->Path() + " \"" + t->text + "\"";
    const float pixelsPerUnit = rt->GetScreenRect().height / rt->rect().height;
    EXPECT_GE(t->fontSize * pixelsPerUnit / cssPixel, kMinText) << name;
    EXPECT_TRUE(Within(r, box)) << name << " runs out of its panel";
    for (const auto& [other, o] : shown)
      EXPECT_FALSE(std::min(r.x + r.width, o.x + o.width) - std::max(r.x, o.x) > 1 &&
                   std::min(r.y + r.height, o.y + o.height) - std::max(r.y, o.y) > 1)
          << name << " covers " << other->node()->Path();
    shown.emplace_back(t, r);
  }
  EXPECT_FALSE(shown.empty()) << where;
  std::vector<pm::Button*> buttons;
  root.GetComponentsInChildren(buttons);
  for (const pm::Button* b : buttons) {
    if (!b->node()->activeInHierarchy()) continue;
    const pm::Rect r = b->node()->GetComponent<pm::RectTransform>()->GetScreenRect();
    const std::string name = where + ": " + b->node()->Path();
    EXPECT_GE(r.width / cssPixel, kMinButton) << name;
    EXPECT_GE(r.height / cssPixel, kMinButton) << name;
    EXPECT_TRUE(Within(r, screen)) << name << " leaves the screen";
  }
}

// The menu's panels and how the HUD opens them.
struct MenuPanel {
  void (GameManager::*open)();
  pm::Handle<PopUpPanel> GameManager::*panel;
};
constexpr MenuPanel kMenuPanels[] = {{&GameManager::ShowStoreUIClick, &GameManager::storeUI},
                                     {&GameManager::ShowSkinUIClick, &GameManager::skinUI},
                                     {&GameManager::ShowSettingUIClick, &GameManager::settingUI}};

// The panels and the wheel view drawn offscreen on a W x H screen (CSS
// pixels). With PANMIRE_SHOT_DIR set the frames are written there as PNGs
// to look at.
template <int W, int H>
class PanelsOn : public OffscreenScene<SceneWorld, W, H> {
 protected:
  using Base = OffscreenScene<SceneWorld, W, H>;
  void Shot(const std::string& name) { this->Draw(name + "_" + std::to_string(W) + "x" + std::to_string(H), 2); }
  // Brightness at a screen point (origin bottom left), 0..1.
  float Light(pm::Vector2 s) const {
    pm::Vector3 c = this->At(s);
    return (c.x + c.y + c.z) / 3;
  }
  void ExpectReadable(const pm::Node& root) {
    ::ExpectReadable(root, {0, 0, static_cast<float>(W), static_cast<float>(H)}, root.name);
  }
  // The panel is open, centred, drawn over a dimmed screen and readable.
  void ExpectShown(PopUpPanel& p, const std::string& name) {
    // Icons are made by the engine's frame after the one that first draws them.
    this->Run(0.4);
    Shot(name);
    this->Run(0.1);
    Shot(name);
    ASSERT_TRUE(p.isOpen()) << name;
    pm::Rect box = p.allUI->template GetComponent<pm::RectTransform>()->GetScreenRect();
    EXPECT_NEAR(box.x + box.width / 2, W / 2.0f, 2) << name;
    EXPECT_NEAR(box.y + box.height / 2, H / 2.0f, 2) << name;
    EXPECT_GT(Light({box.x + 4, box.y + box.height / 2}), 0.85f) << name << ": the panel's box";
    EXPECT_LT(Light({W / 2.0f, 8}), 0.5f) << name << ": the screen behind is dimmed";
    ::ExpectReadable(*p.node(), box, name);
  }
  // The store, the skins and the settings, one after the other.
  void ShowMenuPanels() {
    this->StartGame();
    this->Run(4);
    for (const MenuPanel& c : kMenuPanels) {
      (this->gm().*c.open)();
      PopUpPanel& p = *(this->gm().*c.panel);
      ExpectShown(p, p.TypeName());
      if (auto* skins = dynamic_cast<SkinUI*>(&p)) {
        // The carousel's camera draws in the panel's window, wherever the arrangement put it.
        SkinNode* carousel = skins->skinNode();
        ASSERT_TRUE(carousel && carousel->cam);
        ASSERT_FALSE(carousel->cam->windows.empty());
        const pm::Rect want = skins->carouselView->GetScreenRect(), got = carousel->cam->windows[0];
        EXPECT_NEAR(got.x, want.x, 1);
        EXPECT_NEAR(got.y, want.y, 1);
        EXPECT_NEAR(got.width, want.width, 1);
        EXPECT_NEAR(got.height, want.height, 1);
      }
      p.HideUI();
    }
  }
};

using PanelsTest = PanelsOn<390, 844>;
using PanelsSidewaysTest = PanelsOn<844, 390>;

TEST_F(PanelsTest, TheMenuPanelsReadWellOnAPhone) { ShowMenuPanels(); }
TEST_F(PanelsSidewaysTest, TheMenuPanelsReadWellOnAPhoneHeldSideways) { ShowMenuPanels(); }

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

// The menu's panels laid out, without drawing, on the screens of the phones
// and the tablet, upright and sideways.
class MenuPanelsFitTest : public SceneWorld {
 protected:
  void SetUp() override {
    UseBuiltFont();
    SceneWorld::SetUp();
  }
};

TEST_F(MenuPanelsFitTest, TheMenuPanelsReadWellOnEveryScreen) {
  struct Size {
    int w, h;
    float cssPixel;  // screen pixels per CSS pixel
  } sizes[] = {{390, 844, 1}, {844, 390, 1}, {360, 640, 1}, {768, 1024, 1}, {1080, 2400, 2.625f}};
  StartGame();
  Run(4);
  for (const Size& size : sizes) {
    engine->input().SetScreenSize(size.w, size.h);
    for (const MenuPanel& c : kMenuPanels) {
      (gm().*c.open)();
      Run(0.5);
      PopUpPanel& p = *(gm().*c.panel);
      const std::string where =
          std::string(p.TypeName()) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
      ASSERT_TRUE(p.isOpen()) << where;
      ExpectReadable(*p.node(), p.allUI->GetComponent<pm::RectTransform>()->GetScreenRect(), where, size.cssPixel);
      p.HideUI();
    }
  }
}

TEST_F(MenuPanelsFitTest, AnOpenPanelTurnsWithTheScreen) {
  StartGame();
  Run(4);
  engine->input().SetScreenSize(390, 844);
  gm().ShowStoreUIClick();
  Run(0.5);
  PopUpPanel& store = *gm().storeUI;
  auto* content = store.allUI->GetComponent<pm::RectTransform>();
  const pm::Vector2 upright = content->rect().size();
  engine->input().SetScreenSize(844, 390);
  Run(0.1);
  EXPECT_GT(content->rect().width, content->rect().height);
  ExpectReadable(*store.node(), content->GetScreenRect(), "the store turned sideways");
  // Turned back while it closes: it still closes, and opens upright again.
  engine->input().SetScreenSize(390, 844);
  store.CloseMe();
  Run(0.05);
  engine->input().SetScreenSize(844, 390);
  Run(0.5);
  EXPECT_FALSE(store.isOpen());
  engine->input().SetScreenSize(390, 844);
  gm().ShowStoreUIClick();
  Run(0.5);
  EXPECT_EQ(content->rect().size(), upright);
  ExpectReadable(*store.node(), content->GetScreenRect(), "the store upright again");
}

}  // namespace
