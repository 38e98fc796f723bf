/*
 * Pins down the numbers of the UI layout: how the canvas scales to the screen, and how anchors,
 * pivots, sizes, safe areas and nested transforms turn into canvas and screen rects. Most tests
 * start from a 540x960 screen and a 1080x1920 canvas, so one pixel is two canvas units and y grows
 * upwards. They build nodes, change a property or the screen, run a frame where the change needs
 * one, and compare rects. The later tests cover group alpha, panels built from JSON, the errors
 * for bad fields, and fades.
 */
#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CameraProjection.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"

using namespace pm;

namespace {
// The tolerance is absolute, a thousandth of a unit, to absorb float rounding. What x and y are
// measured from depends on the caller: rect() counts from the node's own pivot, GetCanvasRect()
// from the canvas corner, GetScreenRect() in pixels.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}
}  // namespace

TEST_F(UiTest, CanvasScaleFollowsTheScreen) {
  // With a 1080x1920 reference, Expand takes the smaller of width/1080 and height/1920 and Shrink
  // the larger: 1920x1080 gives 0.5625 and 1.778. Matching blends the two ratios geometrically, so
  // 2160x1920, with ratios 2 and 1, gives the square root of 2 at one half, not 1.5.
  struct Case {
    int w, h;
    ScreenMatchMode mode;
    float match;
    float scale;
    // When set, a landscape screen is measured against 1920x1080 instead: 844x390 gives the
    // smaller of 0.44 and 0.361. Against the upright reference it would shrink to 390/1920, about
    // 0.203.
    bool turns = false;
  } cases[] = {
      {540, 960, ScreenMatchMode::Expand, 0, 0.5f},
      {1080, 2340, ScreenMatchMode::Expand, 0, 1.0f},     // taller phone: canvas grows in height
      {1920, 1080, ScreenMatchMode::Expand, 0, 0.5625f},  // landscape: the whole portrait layout fits
      {1920, 1080, ScreenMatchMode::Shrink, 0, 16.0f / 9},
      {1080, 2340, ScreenMatchMode::MatchWidthOrHeight, 0, 1.0f},
      {1080, 2340, ScreenMatchMode::MatchWidthOrHeight, 1, 2340.0f / 1920},
      {2160, 1920, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
      // A reference that turns with the screen: a phone held sideways keeps
      // the scale it has upright; upright nothing changes.
      {844, 390, ScreenMatchMode::Expand, 0, 390.0f / 1080, true},
      {390, 844, ScreenMatchMode::Expand, 0, 390.0f / 1080, true},
      {1920, 1080, ScreenMatchMode::Expand, 0, 1.0f, true},
  };
  for (const Case& c : cases) {
    engine.input().SetScreenSize(c.w, c.h);
    canvas->screenMatchMode = c.mode;
    canvas->matchWidthOrHeight = c.match;
    canvas->matchOrientation = c.turns;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
    // Whatever the mode, the canvas covers exactly the screen: at 1920x1080 with scale 0.5625 it
    // is about 3413x1920 units.
    EXPECT_NEAR(canvas->size().x * c.scale, c.w, 1e-2f);
    EXPECT_NEAR(canvas->size().y * c.scale, c.h, 1e-2f);
  }
}

// What a safe area holds stays clear of the insets a notch or the system's
// bars take, and follows them when they change (the phone turned).
TEST_F(UiTest, ASafeAreaKeepsItsContentClearOfTheScreensInsets) {
  Node* area = canvasNode->CreateChild("Safe");
  area->AddComponent<RectTransform>();
  auto* corner = Box(area, "Corner", {0, 0}, {10, 10}, false)->GetComponent<RectTransform>();
  corner->anchorMin = corner->anchorMax = {0, 1};  // the top-left corner of the safe area
  corner->pivot = {0, 1};
  corner->SetAnchoredPosition({0, 0});
  // The insets run left, top, right, bottom. They are set before the component is added, which
  // must pick them up at once, without a frame.
  engine.input().SetSafeArea({0, 44, 0, 17});  // pixels: 88 and 34 canvas units at scale 0.5
  area->AddComponent<SafeArea>();
  ExpectRect(area->GetComponent<RectTransform>()->GetCanvasRect(), 0, 34, 1080, 1920 - 88 - 34);
  ExpectRect(corner->GetCanvasRect(), 0, 1920 - 88 - 10, 10, 10);
  engine.input().SetSafeArea({30, 0, 0, 10});  // turned: the notch on the left
  // A later change of the insets is only checked after a frame. 30 pixels on the left and 10 at
  // the bottom become 60 and 20 units, leaving 1020x1900.
  engine.Frame(1.0f / 60);
  ExpectRect(area->GetComponent<RectTransform>()->GetCanvasRect(), 60, 20, 1020, 1900);
  ExpectRect(corner->GetCanvasRect(), 60, 1910, 10, 10);
}

TEST_F(UiTest, CanvasNodeGetsAFullRect) {
  auto* rt = canvasNode->GetComponent<RectTransform>();
  ASSERT_NE(rt, nullptr);
  // The canvas rect starts at 0,0, so its origin is the bottom-left corner and canvas units times
  // the scale are screen pixels.
  ExpectRect(rt->rect(), 0, 0, 1080, 1920);
  EXPECT_EQ(Canvas::Get(), canvas);
}

TEST_F(UiTest, AnchorsPivotAndSizeInAScaledCanvas) {
  // Top-right corner badge, 20 and 30 units in from the edges.
  Node* badge = canvasNode->CreateChild("Badge");
  auto* b = badge->AddComponent<RectTransform>();
  b->anchorMin = b->anchorMax = {1, 1};
  b->pivot = {1, 1};
  b->sizeDelta = {200, 100};
  b->SetAnchoredPosition({-20, -30});
  // The pivot lands at 1080 - 20 and 1920 - 30, that is 1060,1890; taking off the full size, since
  // the pivot is the top-right corner, gives 860,1790. The screen rect is half of each number.
  ExpectRect(b->GetCanvasRect(), 860, 1790, 200, 100);
  ExpectRect(b->GetScreenRect(), 430, 895, 100, 50);

  // A stretched panel with a 50-unit margin, and a child centred in it.
  Node* panel = canvasNode->CreateChild("Panel");
  auto* p = panel->AddComponent<RectTransform>();
  p->anchorMin = {0, 0};
  p->anchorMax = {1, 1};
  p->sizeDelta = {-100, -100};
  // Between split anchors sizeDelta is added to the span: 1080 - 100 = 980. The pivot is the
  // centre, so the local rect starts at minus half the size.
  ExpectRect(p->rect(), -490, -910, 980, 1820);
  ExpectRect(p->GetCanvasRect(), 50, 50, 980, 1820);
  Node* child = panel->CreateChild("Child");
  auto* c = child->AddComponent<RectTransform>();
  c->anchorMin = {0.5f, 0};
  c->anchorMax = {0.5f, 0};
  c->pivot = {0.5f, 0};
  c->sizeDelta = {300, 80};
  c->SetAnchoredPosition({0, 10});
  // The anchor is the middle of the panel's bottom edge, at 540,50 on the canvas. Half the width
  // to the left is 390, and the offset of 10 lifts the rect to 60.
  ExpectRect(c->GetCanvasRect(), 390, 60, 300, 80);
}

// A child may ask for its rect before its parent has a RectTransform, so an early answer must not
// stick once the parent gains one.
TEST_F(UiTest, ARectFindsTheRectTransformItsParentGetsLater) {
  struct Plain : Component {};
  Node* holder = canvasNode->CreateChild("Holder");
  auto* c = holder->CreateChild("Child")->AddComponent<RectTransform>();
  c->anchorMin = {0, 0};
  c->anchorMax = {1, 1};
  c->sizeDelta = {-100, -100};
  // The parent counts as size zero, so the size is sizeDelta alone, -100 each way, and the centre
  // pivot puts the corner at +50. Asking twice covers a remembered answer as well as a first one.
  for (int ask = 0; ask < 2; ++ask) ExpectRect(c->rect(), 50, 50, -100, -100);  // no parent rect: no size
  // An unrelated component on the parent must leave the answer as it is.
  holder->AddComponent<Plain>();
  ExpectRect(c->rect(), 50, 50, -100, -100);
  auto* h = holder->AddComponent<RectTransform>();
  h->anchorMin = {0, 0};
  h->anchorMax = {1, 1};
  h->sizeDelta = {0, 0};  // the canvas's size
  ExpectRect(c->rect(), -490, -910, 980, 1820);
}

TEST_F(UiTest, AnchoredRectsFollowAScreenChange) {
  Node* badge = canvasNode->CreateChild("Badge");
  auto* b = badge->AddComponent<RectTransform>();
  b->anchorMin = b->anchorMax = b->pivot = {1, 1};
  b->sizeDelta = {200, 100};
  b->SetAnchoredPosition({-20, -30});
  Frame();
  // The scale goes from 0.5 to 1 and the canvas gains 420 units in height; the badge must keep its
  // distance from the top-right corner, so its bottom edge goes to 2340 - 30 - 100 = 2210.
  engine.input().SetScreenSize(1080, 2340);  // canvas becomes 1080x2340
  Frame();
  EXPECT_NEAR(badge->position().y, 2340 - 30, 1e-3f);  // the node itself moved, not just the readers
  ExpectRect(b->GetCanvasRect(), 860, 2210, 200, 100);
  EXPECT_EQ(b->anchoredPosition(), Vector2(-20, -30));
}

TEST_F(UiTest, MovingTheNodeChangesTheAnchoredPosition) {
  Node* n = Box(canvasNode, "Icon", {100, 100}, {50, 50});
  auto* rt = n->GetComponent<RectTransform>();
  // The tween writes the node's local position, not the anchored one; the RectTransform has to
  // work its anchored position out again from where the node now is.
  DOLocalMove(n, Vector3(300, 400, 0), 0.5f);
  engine.Advance(0.6);
  EXPECT_NEAR(rt->anchoredPosition().x, 300, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition().y, 400, 1e-3f);
  ExpectRect(rt->GetCanvasRect(), 275, 375, 50, 50);
}

TEST_F(UiTest, ScaledAndRotatedRectsHitWhereTheyAreDrawn) {
  Node* n = Box(canvasNode, "Knob", {540, 960}, {100, 200});
  auto* rt = n->GetComponent<RectTransform>();
  n->SetLocalScale({2, 2, 1});
  n->SetLocalEuler({0, 0, 90});  // now 400 wide, 200 tall
  ExpectRect(rt->GetCanvasRect(), 340, 860, 400, 200);
  // 160 units to the right of the centre is inside the turned rect, whose half width is 200, but
  // would miss the unturned one, whose half width is 100. The next point, 140 units up, is the
  // opposite case.
  EXPECT_TRUE(rt->ContainsScreenPoint(Px({700, 960})));
  EXPECT_FALSE(rt->ContainsScreenPoint(Px({540, 1100})));
  Vector2 local;
  ASSERT_TRUE(rt->ScreenPointToLocalPoint(Px({540, 1010}), local));
  // 50 canvas units from the centre are 25 local units at scale 2. Only the length is compared,
  // because the turn by 90 degrees changes the direction.
  EXPECT_NEAR(glm::length(local), 25.0f, 1e-3f);
}

TEST_F(UiTest, LabelsSitAtTheScreenPointOfAWorldObject) {
  // An orthographic camera 10 units wide looking down -z of its view.
  MatrixProjection cam(Matrix4(1.0f), glm::ortho(-5.0f, 5.0f, -5.0f * 960 / 540, 5.0f * 960 / 540, 0.1f, 100.0f),
                       Vector4(0, 0, 540, 960));
  Vector3 world(2.5f, 0, -10);
  Vector2 px = RectTransform::WorldToScreenPoint(cam, world);
  EXPECT_NEAR(px.x, 405, 1e-2f);
  EXPECT_NEAR(px.y, 480, 1e-2f);
  // The z passed in is the distance in front of the camera, here 10, and so leads back to the
  // world's z of -10.
  Vector3 back = cam.ScreenToWorldPoint({px.x, px.y, 10});
  EXPECT_NEAR(Vec::Distance(back, world), 0.0f, 1e-3f);

  Node* holder = Box(canvasNode, "Holder", {200, 200}, {400, 400}, false);
  Node* label = Box(holder, "Label", {0, 0}, {100, 40}, false);
  auto* rt = label->GetComponent<RectTransform>();
  // The label's parent is offset from the canvas, so the screen point has to be taken through the
  // holder's transform before it becomes a local position.
  rt->SetScreenPosition(px);
  EXPECT_NEAR(rt->GetScreenCenter().x, 405, 1e-2f);
  EXPECT_NEAR(rt->GetScreenCenter().y, 480, 1e-2f);
}

// Labels are placed every frame; between placements their holder (or the
// canvas above it) may move, turn or change size, and the label must still
// land on the screen point asked for.
TEST_F(UiTest, LabelsLandOnTheirPointAfterTheirHolderMoves) {
  Node* holder = Box(canvasNode, "Holder", {200, 200}, {400, 400}, false);
  Node* label = Box(holder, "Label", {0, 0}, {100, 40}, false);
  auto* rt = label->GetComponent<RectTransform>();
  auto* holderRt = holder->GetComponent<RectTransform>();
  // The changes add up: each one is applied on top of those before it, so at the last step the
  // holder is moved, scaled unevenly, turned and resized, and the canvas itself is shifted. Keep
  // this in mind when reordering them.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"nothing", [] {}},
      {"holder moved",
       [&] {
         holderRt->SetAnchoredPosition({-100, 50});
       }},
      {"holder scaled",
       [&] {
         holder->SetLocalScale({2, 0.5f, 1});
       }},
      {"holder turned",
       [&] {
         holder->SetLocalEuler({0, 0, 30});
       }},
      {"holder resized",
       [&] {
         holderRt->SetSize({300, 100});
       }},
      {"canvas moved",
       [&] {
         canvasNode->SetLocalPosition({10, 20, 0});
       }},
  };
  const Vector2 points[] = {Px({405, 480}), Px({100, 1500})};
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    for (Vector2 p : points) {
      // No frame runs between the change and the placement, so the position must come from the
      // parents' present transforms. The first point meets parents that have just changed, the
      // second meets them unchanged.
      rt->SetScreenPosition(p);
      EXPECT_NEAR(rt->GetScreenCenter().x, p.x, 1e-2f);
      EXPECT_NEAR(rt->GetScreenCenter().y, p.y, 1e-2f);
    }
  }
}

TEST_F(UiTest, CanvasGroupAlphaMultipliesDown) {
  Node* panel = Box(canvasNode, "Panel", {540, 960}, {600, 600});
  Node* icon = Box(panel, "Icon", {100, 100}, {50, 50});
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  icon->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* img = icon->GetComponent<Image>();
  img->color.w = 0.8f;
  // The graphic's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2. Once the icon's group
  // ignores its parents, the panel's factor drops out and 0.4 is left.
  EXPECT_NEAR(img->EffectiveAlpha(), 0.2f, 1e-6f);
  icon->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
  EXPECT_NEAR(img->EffectiveAlpha(), 0.4f, 1e-6f);
}

class UiPrefabTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Prefabs name their components by type string, so the types must be registered before a test
    // builds one from JSON.
    RegisterPlatformComponents();
  }
};

TEST_F(UiPrefabTest, PanelsAreAuthoredAsPrefabs) {
  // Covers one field of each kind: vectors, hex and array colours, enum names, flags, and paths to
  // other nodes. The input field names its text and hint nodes by path from its own node, although
  // they appear later in the JSON as its children.
  nlohmann::json prefab = R"({
    "name": "Panel",
    "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
       "sizeDelta": [0, 300], "anchoredPosition": [0, 40]},
      {"type": "Image", "color": "#336699cc", "sprite": "panel", "cornerRadius": 24, "fillMethod": "Radial360",
       "fillAmount": 0.25},
      {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}
    ],
    "children": [
      {"name": "Ok", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 80]},
        {"type": "Image"},
        {"type": "Button", "interactable": false}
      ], "children": [
        {"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "OK", "fontSize": 48, "alignment": "LowerRight", "bold": true, "color": [1, 1, 1]}
        ]}
      ]},
      {"name": "Name", "components": [
        {"type": "RectTransform"},
        {"type": "InputField", "text": "Chef", "readOnly": true, "characterLimit": 8,
         "textComponent": "Text", "placeholder": "Hint"}
      ], "children": [
        {"name": "Text", "components": [{"type": "Text"}]},
        {"name": "Hint", "components": [{"type": "Text", "text": "your name"}]}
      ]}
    ]
  })"_json;
  Node* panel = Resources::InstantiateJson(prefab, "ui/test_panel.json", canvasNode);
  ASSERT_NE(panel, nullptr);
  Frame();
  auto* rt = panel->GetComponent<RectTransform>();
  ExpectRect(rt->GetCanvasRect(), 0, 40, 1080, 300);
  auto* img = panel->GetComponent<Image>();
  EXPECT_EQ(img->sprite, "panel");
  // The hex colour holds red, green, blue and alpha, two digits each: 33 is 0.2 and the cc at the
  // end is an alpha of 0.8.
  EXPECT_NEAR(img->color.x, 0x33 / 255.0f, 1e-6f);
  EXPECT_NEAR(img->color.w, 0xcc / 255.0f, 1e-6f);
  EXPECT_EQ(img->fillMethod, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
  EXPECT_FLOAT_EQ(img->cornerRadius, 24);
  EXPECT_FALSE(panel->GetComponent<CanvasGroup>()->blocksRaycasts);
  EXPECT_FALSE(panel->Find("Ok")->GetComponent<Button>()->interactable);
  auto* label = panel->Find("Ok/Label")->GetComponent<Text>();
  EXPECT_EQ(label->text, "OK");
  EXPECT_EQ(label->alignment, TextAlignment::LowerRight);
  EXPECT_EQ(label->horizontalAlign(), 2);
  EXPECT_EQ(label->verticalAlign(), 2);
  EXPECT_TRUE(label->bold);
  // The button gives only a size, so the default anchors centre it in the panel: 540 - 100 = 440
  // and 40 + 150 - 40 = 150. The label stretches over all of it.
  ExpectRect(label->node()->GetComponent<RectTransform>()->GetCanvasRect(), 440, 150, 200, 80);
  auto* field = panel->Find("Name")->GetComponent<InputField>();
  EXPECT_EQ(field->text(), "Chef");
  EXPECT_TRUE(field->readOnly);
  // The field copies its text into the text node, and because it is not empty the hint is switched
  // off.
  EXPECT_EQ(panel->Find("Name/Text")->GetComponent<Text>()->text, "Chef");
  EXPECT_FALSE(panel->Find("Name/Hint")->GetComponent<Text>()->enabled());
}

TEST_F(UiPrefabTest, BadUiFieldsNameTheFileAndField) {
  struct Case {
    const char* component;
    const char* error;
  } cases[] = {
      {R"({"type": "Image", "fillAmount": 1.5})", "components[0]: fillAmount must be within 0..1"},
      {R"({"type": "Image", "fillMethod": "Spiral"})", "components[0].fillMethod: unknown name \"Spiral\""},
      {R"({"type": "Text", "alignment": "Middle"})", "components[0].alignment: unknown name"},
      {R"({"type": "RectTransform", "pivot": [0.5]})", "components[0].pivot: expected [x, y]"},
      {R"({"type": "CanvasGroup", "alpha": -1})", "alpha must be within 0..1"},
      {R"({"type": "Canvas", "referenceResolution": [0, 1920]})", "referenceResolution must be positive"},
      {R"({"type": "InputField", "textComponent": "Missing"})", "no node at path \"Missing\""},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so a message logged by an earlier one cannot satisfy this
    // one.
    LogCapture log;
    nlohmann::json prefab = {{"name", "Bad"},
                             {"components", nlohmann::json::array({nlohmann::json::parse(c.component)})}};
    // One bad field rejects the whole prefab: the result is null rather than a node with defaults
    // filled in.
    EXPECT_EQ(Resources::InstantiateJson(prefab, "ui/bad.json", canvasNode), nullptr) << c.component;
    // The file name and the error must stand in the same log line; two separate lines would not
    // do.
    bool named = false;
    for (const auto& l : log.lines())
      named |= l.text.find("ui/bad.json") != std::string::npos && l.text.find(c.error) != std::string::npos;
    EXPECT_TRUE(named) << c.component;
  }
}

// Fades tween a group's or a graphic's alpha, kept within 0..1, and die with the node.
TEST_F(UiTest, FadesTweenGroupAndGraphicAlpha) {
  Node* panel = Box(canvasNode, "Panel", {540, 960}, {400, 400});
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* image = panel->GetComponent<Image>();
  group->alpha = 1.0f;
  image->color.w = 0.2f;
  // Linear easing makes half the time half the way, so the values after 15 of the 30 frames can be
  // worked out by hand.
  DOFade(group, 0.0f, 0.5f).SetEase(Ease::Linear);
  DOFade(image, 3.0f, 0.5f).SetEase(Ease::Linear);  // past 1: the alpha stops at 1
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_NEAR(group->alpha, 0.5f, 1e-3);
  EXPECT_NEAR(image->color.w, 1.0f, 1e-3);  // 0.2 + 2.8 / 2, clamped
  // The group's alpha also counts for the image on the same node: 1.0 * 0.5.
  EXPECT_NEAR(image->EffectiveAlpha(), 0.5f, 1e-3);
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  // Fading a null target gives an inactive tween instead of a crash. The cast picks the overload,
  // which a bare nullptr would leave ambiguous.
  EXPECT_FALSE(DOFade(static_cast<CanvasGroup*>(nullptr), 1.0f, 0.5f).IsActive());
  // Still running when its panel is destroyed; the frame afterwards must end it, as a tween that
  // lived on would write to a group that is gone.
  Tween again = DOFade(group, 1.0f, 0.5f);
  Destroy(panel);
  Frame();
  EXPECT_FALSE(again.IsActive());
}
