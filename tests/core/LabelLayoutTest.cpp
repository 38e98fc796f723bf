#include "GameWorld.h"
#include "core/LabelLayout.h"
#include "core/ScreenBlocker.h"
#include "core/TipsUI.h"
#include "platform/engine/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

using Kind = LabelLayout::Kind;

// A 540x960 screen (canvas scale 0.5) under a camera looking straight down,
// the door's avatar at the origin, and floating elements of 200x60 canvas
// units (100x30 pixels) whose pivot is their bottom centre, as labels are.
class LabelLayoutTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    pm::Font::AddSearchDir(PANMIRE_FONT_DIR);  // floor texts are measured with the built font
    engine->input().SetScreenSize(540, 960);
    door = &AddGameManager();
    door->avatar = engine->activeScene().CreateNode("Avatar")->handle();
    pm::Node* eye = engine->activeScene().CreateNode("Camera");
    eye->SetPosition({0, 20, 0});
    eye->SetLocalEuler({90, 0, 0});
    auto* cam = eye->AddComponent<pm::Camera>();
    cam->orthographicSize = 10;
    door->mainCam = pm::Handle<pm::Camera>::From(cam);
    canvas = engine->activeScene().CreateNode("Canvas");
    canvas->AddComponent<pm::Canvas>();
  }
  pm::Node* Element(const std::string& name) {
    pm::Node* n = canvas->CreateChild(name);
    auto* rt = n->AddComponent<pm::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0};
    rt->sizeDelta = {200, 60};
    return n;
  }
  void Offer(pm::Node* n, pm::Vector2 at, float distance, Kind kind = Kind::Label) {
    auto& rt = *n->GetComponent<pm::RectTransform>();
    LabelLayout::Get().Offer(rt, at, 1, TipsUI::Footprint(rt, rt), distance, kind, nullptr);
  }
  static pm::Rect On(pm::Node* n) { return n->GetComponent<pm::RectTransform>()->GetScreenRect(); }
  static bool Shown(pm::Node* n) { return n->localScale().x > 0; }
  static bool Overlap(const pm::Rect& a, const pm::Rect& b) {
    return std::min(a.max().x, b.max().x) > std::max(a.x, b.x) && std::min(a.max().y, b.max().y) > std::max(a.y, b.y);
  }

  RecordingGameManager* door = nullptr;
  pm::Node* canvas = nullptr;
};

// Of two elements that want the same place, the nearer (an order bubble
// counting kBubbleLead nearer, the full marker always) keeps it; the other
// moves up clear of it.
TEST_F(LabelLayoutTest, TheNearerOrMoreImportantKeepsThePlaceAndTheOtherMovesUp) {
  struct Case {
    const char* what;
    float distanceA;
    Kind kindA;
    float distanceB;
    Kind kindB;
    bool aWins;
  } cases[] = {
      {"the nearer label", 2, Kind::Label, 6, Kind::Label, true},
      {"the nearer label, offered second", 6, Kind::Label, 2, Kind::Label, false},
      {"a bubble over a desk beats a pad caption nearer by less than the lead", 6, Kind::Bubble, 3, Kind::Label, true},
      {"a caption beside the avatar beats a far bubble", 9, Kind::Bubble, 1, Kind::Label, false},
      {"the full marker beats everything", 50, Kind::Marker, 0, Kind::Bubble, true},
  };
  const pm::Vector2 wanted{270, 480};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pm::Node* a = Element("A");
    pm::Node* b = Element("B");
    Offer(a, wanted, c.distanceA, c.kindA);
    Offer(b, wanted, c.distanceB, c.kindB);
    LabelLayout::Get().AfterUpdate();
    pm::Node* winner = c.aWins ? a : b;
    pm::Node* other = c.aWins ? b : a;
    ASSERT_TRUE(Shown(winner) && Shown(other));
    EXPECT_NEAR(On(winner).center().x, wanted.x, 0.01f);
    EXPECT_NEAR(On(winner).y, wanted.y, 0.01f);
    EXPECT_FALSE(Overlap(On(winner), On(other)));
    EXPECT_GT(On(other).y, wanted.y) << "moved up, over its anchor";
    EXPECT_LE(On(other).y - wanted.y, LabelLayout::kLifts[2] * 30 + 0.01f) << "not far from it";
    pm::Destroy(a);
    pm::Destroy(b);
    engine->Frame(0);
  }
}

// With no free place near its anchor an element is hidden for the frame,
// and shows again once the place is free.
TEST_F(LabelLayoutTest, AnElementWithNoFreePlaceIsHiddenUntilThereIsOne) {
  pm::Node* near = Element("Near");
  pm::Node* middle = Element("Middle");
  pm::Node* far = Element("Far");
  const pm::Vector2 wanted{270, 480};
  Offer(near, wanted, 1);
  Offer(middle, wanted, 2);
  Offer(far, wanted, 3);
  LabelLayout::Get().AfterUpdate();
  EXPECT_TRUE(Shown(near) && Shown(middle));
  EXPECT_FALSE(Shown(far));
  // The nearest is not offered any more (its station went out of reach).
  Offer(middle, wanted, 2);
  Offer(far, wanted, 3);
  LabelLayout::Get().AfterUpdate();
  EXPECT_TRUE(Shown(far));
  EXPECT_FALSE(Overlap(On(middle), On(far)));
  EXPECT_NEAR(On(middle).y, wanted.y, 0.01f);
}

// HUD elements that cover the world and the floor's own texts (a pad's
// price) are never covered: an element moves up off them or hides.
TEST_F(LabelLayoutTest, HudElementsAndFloorTextsAreNeverCovered) {
  pm::Node* hud = canvas->CreateChild("CoinBar");
  auto* rt = hud->AddComponent<pm::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->sizeDelta = {400, 200};  // 200x100 pixels from (100, 400)
  rt->SetAnchoredPosition({200, 800});
  hud->AddComponent<ScreenBlocker>();
  pm::Node* label = Element("Label");
  Offer(label, {200, 420}, 1);
  LabelLayout::Get().AfterUpdate();
  EXPECT_FALSE(Shown(label)) << "no free place within reach above it";
  hud->SetActive(false);
  Offer(label, {200, 420}, 1);
  LabelLayout::Get().AfterUpdate();
  EXPECT_TRUE(Shown(label)) << "a hidden HUD element covers nothing";
  EXPECT_NEAR(On(label).y, 420, 0.01f);

  // A price lying on the floor at the origin, under the camera: the screen's centre.
  pm::Node* price = engine->activeScene().CreateNode("Price");
  auto* text = price->AddComponent<pm::TextMesh>();
  text->SetText("30");
  text->SetSize(1);
  text->SetBillboard(true);
  pm::Node* caption = Element("Caption");
  Offer(caption, {270, 470}, 1);
  LabelLayout::Get().AfterUpdate();
  ASSERT_TRUE(Shown(caption));
  EXPECT_GT(On(caption).y, 470) << "moved up off the price";
  // Lowered under the floor (a hidden pad), the price takes no room.
  price->SetPosition({0, -10, 0});
  Offer(caption, {270, 470}, 1);
  LabelLayout::Get().AfterUpdate();
  EXPECT_NEAR(On(caption).y, 470, 0.01f);
}

}  // namespace
