/*
 * Draws small scenes into an offscreen image and checks the picture by reading single pixels,
 * counting pixels of a colour, or looking at the renderer's statistics. A test builds nodes in the
 * active scene, calls Render and then reads; a change to a node shows up only after the next
 * Render. The world tests mostly look straight down at the origin, while the UI tests add a canvas
 * and place a panel at the centre of the screen.
 */
#include <nlohmann/json.hpp>

#include "OffscreenFixture.h"

#include "platform/engine/Resources.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace pm;

namespace {
// The weights add up to 1, so white gives 1 and brightness can be compared as one number.
float Luma(Vector3 c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; }
}  // namespace

TEST_F(OffscreenTest, LitPrimitivesOverTheClearColour) {
  TopCamera(2, {0, 0, 1, 1});
  Sun({90, 0, 0});
  Part(MeshKind::Box, {0, 0, 0}, {1, 0, 0, 1});
  Render();
  Vector3 centre = At(kW / 2, kH / 2);
  EXPECT_GT(centre.x, 0.6f);
  EXPECT_LT(centre.y, 0.15f);
  EXPECT_LT(centre.z, 0.15f);
  Vector3 corner = At(2, 2);
  EXPECT_NEAR(corner.x, 0, 0.01f);
  EXPECT_NEAR(corner.z, 1, 0.01f);
}

TEST_F(OffscreenTest, FacesTurnedFromTheSunAreDarker) {
  Node* cam = TopCamera(3)->node();
  cam->SetLocalEuler({35, 45, 0});
  // The turn must come first, because forward() follows from it. Stepping 10 units back along it
  // keeps the origin in the middle of the view.
  cam->SetLocalPosition(-cam->forward() * 10.0f);
  Sun({60, 20, 0});
  // Scaled to 2, the box reaches from -1 to 1, so the points read below lie on its top and on its
  // side at z = -1. The sun's pitch of 60 degrees strikes the top with sin 60 = 0.87, but that
  // side with cos 60 * cos 20 = 0.47.
  Part(MeshKind::Box, {0, 0, 0}, {1, 1, 1, 1})->node()->SetLocalScale({2, 2, 2});
  Render();
  Camera* c = Camera::main();
  Vector3 top = AtScreen(Vector2(c->WorldToScreenPoint({0, 1, 0})));
  Vector3 side = AtScreen(Vector2(c->WorldToScreenPoint({0.6f, 0, -1})));
  EXPECT_GT(Luma(top), Luma(side) + 0.05f);
}

TEST_F(OffscreenTest, AFloatingBoxShadowsTheFloorUnderIt) {
  Camera* c = TopCamera(4, {0, 0, 0, 1});
  // From straight above, the box would hide its own shadow; tilted to 50 degrees, the camera sees
  // the floor under it.
  c->node()->SetLocalEuler({50, 0, 0});
  c->node()->SetLocalPosition(-c->node()->forward() * 15.0f);
  Sun({90, 0, 0})->shadowStrength = 1;
  MeshRenderer* floor = Part(MeshKind::Plane, {0, 0, 0}, {1, 1, 1, 1});
  floor->node()->SetLocalScale({20, 1, 20});
  Part(MeshKind::Box, {0, 2, 0}, {1, 0, 0, 1});
  Render();
  float under = Luma(AtScreen(Vector2(c->WorldToScreenPoint({0, 0, 0}))));
  // With the sun overhead the shadow reaches only 0.5 from the origin, so 2.5 is open floor.
  float open = Luma(AtScreen(Vector2(c->WorldToScreenPoint({2.5f, 0, 0}))));
  EXPECT_LT(under, open * 0.85f) << "under " << under << " open " << open;
}

TEST_F(OffscreenTest, NothingIsUploadedForAnUnchangedFrame) {
  TopCamera(5);
  std::vector<MeshRenderer*> parts;
  for (int i = 0; i < 50; ++i) parts.push_back(Part(MeshKind::Sphere, {i * 0.1f - 2.5f, 0, 0}));
  Render();
  EXPECT_GE(renderer->stats().bytesUploaded, 50 * sizeof(InstanceData));
  Render();
  EXPECT_EQ(renderer->stats().bytesUploaded, 0u);
  EXPECT_EQ(renderer->stats().slotsRepacked, 0u);
  // Moving one of the 50 parts must cost one slot and one InstanceData, not a new upload of the
  // whole batch.
  parts[7]->node()->SetLocalPosition({0, 1, 0});
  Render();
  EXPECT_EQ(renderer->stats().slotsRepacked, 1u);
  EXPECT_EQ(renderer->stats().bytesUploaded, sizeof(InstanceData));
}

TEST_F(OffscreenTest, ManyInstancesShareOneDrawCall) {
  TopCamera(5);
  for (int i = 0; i < 200; ++i)
    Part(MeshKind::Box, {(i % 20) * 0.4f - 4, 0, (i / 20) * 0.4f - 2}, {i / 200.0f, 0.5f, 0.2f, 1});
  Render();
  // One draw for the shadow map, one for the colour pass.
  EXPECT_EQ(renderer->stats().drawCalls, 2);
  // All 200 boxes lie inside the view and each is drawn in both passes: 2 * 200 = 400. Their
  // different colours must not split the batch.
  EXPECT_EQ(renderer->stats().instancesDrawn, 400);
}

TEST_F(OffscreenTest, InstancesOutsideTheViewAreNotDrawn) {
  TopCamera(2);
  renderer->mergeGap = 0;
  Part(MeshKind::Box, {0, 0, 0});
  for (int i = 0; i < 10; ++i) Part(MeshKind::Box, {100.0f + i, 0, 0});
  Render();
  EXPECT_EQ(renderer->stats().instancesDrawn, 2);  // shadow pass and colour pass: the visible box only
}

TEST_F(OffscreenTest, WorldLabelsDrawInTheirColour) {
  TopCamera(2, {0, 0, 0, 1});
  Node* n = engine.activeScene().CreateNode("Label");
  n->SetLocalEuler({90, 0, 0});  // lying on the floor, read from above
  auto* t = n->AddComponent<TextMesh>();
  t->SetText("HELLO");
  t->SetSize(1.0f);
  t->SetColor({1, 0, 0, 1});
  Render();
  int red = CountPixels([](Vector3 c) { return c.x > 0.7f && c.y < 0.2f; });
  EXPECT_GT(red, 60);
  // An emptied label must also take its old glyphs off the picture.
  t->SetText("");
  Render();
  EXPECT_EQ(CountPixels([](Vector3 c) { return c.x > 0.7f && c.y < 0.2f; }), 0);
}

TEST_F(OffscreenTest, WorldSpritesTakeTheirShape) {
  TopCamera(2, {0, 0, 0, 1});
  Node* n = engine.activeScene().CreateNode("Sign");
  n->SetLocalEuler({90, 0, 0});
  auto* s = n->AddComponent<SpriteRenderer>();
  s->SetSprite("circle");
  s->SetSize(3.6f);  // 0.9 of the view's height
  s->SetColor({1, 0, 0, 1});
  Render();
  EXPECT_GT(At(kW / 2, kH / 2).x, 0.9f);
  EXPECT_GT(At(kW / 2, 10).x, 0.9f) << "the circle reaches the top edge's middle";
  EXPECT_LT(At(10, 10).x, 0.1f) << "but not the square's corner";
  s->SetBillboard(true);
  s->SetSprite("white");
  Render();
  EXPECT_GT(At(10, 10).x, 0.9f);
}

// Adds a canvas over a black background, so a pixel's value comes from the UI alone.
class OffscreenUiTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function, so it has to be checked
    // here before anything is built on it.
    if (IsSkipped() || HasFatalFailure()) return;
    TopCamera(2, {0, 0, 0, 1});
    Node* c = engine.activeScene().CreateNode("Canvas");
    canvas = c->AddComponent<Canvas>();
  }
  // A square centred on the screen, `pixels` wide.
  Node* Panel(float pixels, Vector4 color) {
    Node* n = canvas->node()->CreateChild("Panel");
    auto* rt = n->AddComponent<RectTransform>();
    // Sizes are in canvas units, which the scale factor turns into pixels. Dividing by it cancels
    // that: at a factor of 2, 100 pixels are 50 units.
    rt->sizeDelta = Vector2(pixels / canvas->scaleFactor());
    auto* img = n->AddComponent<Image>();
    img->color = color;
    return n;
  }
  Canvas* canvas = nullptr;
};

TEST_F(OffscreenUiTest, ImagesHaveRoundedCorners) {
  Node* p = Panel(100, {0, 1, 0, 1});
  p->GetComponent<Image>()->cornerRadius = 30 / canvas->scaleFactor();
  Render();
  EXPECT_GT(At(60, 60).y, 0.9f);
  EXPECT_GT(At(60, 13).y, 0.9f) << "edge middle is inside";
  // The panel runs from 10 to 110, so with a radius of 30 the corner's arc is centred on (40, 40).
  // The point (13, 13) is about 38 away from there and falls outside.
  EXPECT_LT(At(13, 13).y, 0.1f) << "the corner is cut";
}

TEST_F(OffscreenUiTest, FillAmountShowsPartOfTheImage) {
  Node* p = Panel(100, {0, 1, 0, 1});
  auto* img = p->GetComponent<Image>();
  // Half of the panel fills from the left, covering x from 10 to 60: 30 is inside and 90 is not.
  img->fillAmount = 0.5f;
  Render();
  EXPECT_GT(At(30, 60).y, 0.9f);
  EXPECT_LT(At(90, 60).y, 0.1f);
  img->fillMethod = FillMethod::Radial360;
  img->fillAmount = 0.25f;
  Render();
  EXPECT_GT(At(80, 40).y, 0.9f) << "top right quarter is filled";
  EXPECT_LT(At(40, 80).y, 0.1f) << "bottom left is not";
}

TEST_F(OffscreenUiTest, CanvasGroupAlphaFadesEverythingBelow) {
  Node* p = Panel(100, {1, 1, 1, 1});
  auto* group = p->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Render();
  // White over black makes the red channel equal to the group's alpha.
  EXPECT_NEAR(At(60, 60).x, 0.5f, 0.03f);
  group->alpha = 0;
  Render();
  EXPECT_LT(At(60, 60).x, 0.02f);
}

TEST_F(OffscreenUiTest, TextDrawsAndCharactersNotBakedAreSkippedQuietly) {
  Node* p = Panel(110, {0, 0, 0, 0});
  auto* t = p->AddComponent<Text>();
  t->text = "88";
  t->alignment = TextAlignment::MiddleLeft;  // the missing glyph then cannot move the digits
  t->fontSize = 60 / canvas->scaleFactor();
  t->color = {1, 1, 0, 1};
  Render();
  auto yellow = [](Vector3 c) { return c.x > 0.7f && c.y > 0.7f && c.z < 0.3f; };
  int withDigits = CountPixels(yellow);
  EXPECT_GT(withDigits, 100);
  t->text = "88 龘";  // in no locale file, so not baked
  Render();
  // The count must match exactly: the character that is not baked may neither draw a placeholder
  // box nor disturb the digits.
  EXPECT_EQ(CountPixels(yellow), withDigits);
  t->text = "88 金币";  // baked: it draws
  Render();
  EXPECT_GT(CountPixels(yellow), withDigits + 50);
}

TEST_F(OffscreenUiTest, IconsAreRenderedFromAPrefabModel) {
  Resources::Put(
      "prefabs/test/Ball",
      nlohmann::json::parse(
          R"({"name": "Ball", "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": "#2050ff"}]})"));
  Node* p = Panel(100, {1, 1, 1, 1});
  p->GetComponent<Image>()->sprite = "icon:prefabs/test/Ball";
  // Drawing only asks for the icon: nothing is built while a frame is drawn.
  Render();
  // iconsBaked counts for the latest Render only: 0 here, 1 in the first picture after the engine
  // frame, then 0 again because the finished icon is reused.
  EXPECT_EQ(renderer->stats().iconsBaked, 0);
  EXPECT_EQ(world().instanceCount(), 0u);
  EXPECT_EQ(Sprites::Get().pendingIcons().size(), 1u);
  // The engine frame bakes it; the next picture shows it.
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(Sprites::Get().pendingIcons().empty());
  EXPECT_EQ(world().instanceCount(), 0u) << "the model was only borrowed for the picture";
  Render();
  EXPECT_EQ(renderer->stats().iconsBaked, 1);
  Vector3 c = At(60, 60);
  EXPECT_GT(c.z, 0.5f);
  EXPECT_LT(c.x, 0.4f);
  // The point lies inside the white panel but outside the ball, so an opaque icon background would
  // show here.
  EXPECT_LT(At(20, 20).x + At(20, 20).z, 0.1f) << "around the ball the icon is transparent";
  engine.Frame(1.0f / 60);
  Render();
  EXPECT_EQ(renderer->stats().iconsBaked, 0);
}

TEST_F(OffscreenTest, ANewEngineStartsWithFreshBatches) {
  // A restart makes a new engine; nothing of the old world may be drawn.
  TopCamera(2, {0, 0, 0, 1});
  Part(MeshKind::Box, {0, 0, 0}, {1, 0, 0, 1});
  for (int i = 0; i < 20; ++i) Part(MeshKind::Sphere, {0.1f * i, 0, 0});
  Render();
  {
    // While this second engine lives, Render draws its world; when the block ends, the first
    // engine's world is drawn again. The 21 shapes made above must not appear in between, which
    // the count of 2 and the green centre show.
    Engine next;
    next.input().SetScreenSize(kW, kH);
    Node* cam = next.activeScene().CreateNode("Camera");
    cam->SetLocalEuler({90, 0, 0});
    cam->SetLocalPosition({0, 10, 0});
    cam->AddComponent<Camera>()->orthographicSize = 2;
    Node* box = next.activeScene().CreateNode("Box");
    auto* r = box->AddComponent<MeshRenderer>();
    r->SetColor({0, 1, 0, 1});
    Render();
    EXPECT_EQ(renderer->stats().instancesDrawn, 2);  // shadow and colour pass of the one box
    EXPECT_GT(At(kW / 2, kH / 2).y, 0.5f);
    EXPECT_LT(At(kW / 2, kH / 2).x, 0.1f);
  }
  Render();
  EXPECT_GT(At(kW / 2, kH / 2).x, 0.5f) << "the first engine draws its own world again";
}
