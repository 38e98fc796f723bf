/*
 * Builds a small restaurant scene from primitive meshes, with a camera, a light, particles and a
 * tap button on a canvas. BuildDemoScene is the entry point: it resets the counter, registers a
 * state dump, defines the coin model and then calls one builder per group of props. Most builders
 * hang their nodes under a common root, while the canvas is created without a parent. The tap
 * handler ties the parts together, changing the count, the button's colour and the burst. The
 * counter and the button handle are file globals so that the dump callback can read them.
 */
#include "core/DemoScene.h"

#include "platform/audio/AudioClips.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

int g_taps = 0;
// A handle rather than a pointer, because the dump callback may run after the button is gone; it
// is tested before use.
pm::Handle<pm::RectTransform> g_button;

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha. 0xFF8A1F gives red 255/255 = 1, green
// 138/255 = 0.54 and blue 31/255 = 0.12.
pm::Vector4 Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

// Position, size and rotation are local to parent, so a group such as the counter is laid out
// around its own origin and moved as a whole. The node is returned for callers that adjust it
// further.
pm::Node* Part(pm::Scene& s, pm::Node* parent, const char* name, pm::MeshKind mesh, uint32_t color,
               pm::Vector3 pos, pm::Vector3 size, pm::Vector3 euler = {0, 0, 0}) {
  pm::Node* n = s.CreateNode(name, parent);
  n->SetLocalPosition(pos);
  n->SetLocalScale(size);
  n->SetLocalEuler(euler);
  auto* r = n->AddComponent<pm::MeshRenderer>();
  r->SetMesh(mesh);
  r->SetColor(Hex(color));
  return n;
}

void BuildFloor(pm::Scene& s, pm::Node* root) {
  Part(s, root, "Floor", pm::MeshKind::Plane, 0xF3D9A4, {0, 0, 0}, {14, 1, 14})
      ->GetComponent<pm::MeshRenderer>()
      ->SetCastShadows(false);
  // The even sums make a chequerboard: 25 of the 49 squares get a tile and the floor shows through
  // the rest. Each tile is centred at -0.045 with a half height of 0.05, so its top sits 0.005
  // above the floor and the two surfaces don't coincide.
  for (int x = -3; x <= 3; ++x)
    for (int z = -3; z <= 3; ++z)
      if ((x + z) % 2 == 0)
        Part(s, root, "Tile", pm::MeshKind::Box, 0xE8C486, {x * 2.0f, -0.045f, z * 2.0f}, {2, 0.1f, 2})
            ->GetComponent<pm::MeshRenderer>()
            ->SetCastShadows(false);
}

void BuildCounter(pm::Scene& s, pm::Node* root) {
  pm::Node* c = s.CreateNode("Counter", root);
  c->SetLocalPosition({0.2f, 0, 3.4f});
  Part(s, c, "Body", pm::MeshKind::RoundedBox, 0xE8553B, {0, 0.5f, 0}, {3, 1, 1.2f});
  Part(s, c, "Top", pm::MeshKind::RoundedBox, 0xFFF2E0, {0, 1.05f, 0}, {3.2f, 0.15f, 1.4f});
  Part(s, c, "Pot", pm::MeshKind::Cylinder, 0x5B6C80, {-0.8f, 1.4f, 0}, {0.7f, 0.55f, 0.7f});
  Part(s, c, "Dumpling", pm::MeshKind::Sphere, 0xFFFDF5, {0.6f, 1.35f, 0}, {0.5f, 0.4f, 0.5f});
  Part(s, c, "Dumpling", pm::MeshKind::Sphere, 0xFFFDF5, {1.1f, 1.35f, 0.1f}, {0.45f, 0.36f, 0.45f});
}

void BuildTable(pm::Scene& s, pm::Node* root, pm::Vector3 at) {
  pm::Node* t = s.CreateNode("Table", root);
  t->SetLocalPosition(at);
  Part(s, t, "Leg", pm::MeshKind::Cylinder, 0x8A5A3C, {0, 0.4f, 0}, {0.25f, 0.8f, 0.25f});
  Part(s, t, "Top", pm::MeshKind::Cylinder, 0x3FA7D6, {0, 0.85f, 0}, {1.8f, 0.12f, 1.8f});
  for (int i = 0; i < 4; ++i) {
    // Four stools a quarter turn apart on a circle of radius 1.4. For i = 1 the angle is 90
    // degrees, which puts the stool at x 1.4, z 0.
    float a = i * 90.0f * pm::Mathf::Deg2Rad;
    Part(s, t, "Stool", pm::MeshKind::Cylinder, 0xFFC845, {std::sin(a) * 1.4f, 0.25f, std::cos(a) * 1.4f},
         {0.6f, 0.5f, 0.6f});
  }
}

void BuildFarm(pm::Scene& s, pm::Node* root) {
  pm::Node* f = s.CreateNode("Field", root);
  f->SetLocalPosition({2.0f, 0, -3.2f});
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 2; ++k) {
      // Three columns centred on the field's origin and two rows going back from it: i = 2, k = 1
      // gives x 0.9, z 0.9.
      pm::Vector3 p{i * 0.9f - 0.9f, 0, k * 0.9f};
      Part(s, f, "Stalk", pm::MeshKind::Cone, 0x7BC043, p + pm::Vector3(0, 0.45f, 0), {0.5f, 0.9f, 0.5f});
      Part(s, f, "Ear", pm::MeshKind::Sphere, 0xF6C342, p + pm::Vector3(0, 0.95f, 0), {0.3f, 0.3f, 0.3f});
    }
  pm::Node* hen = s.CreateNode("Chicken", root);
  hen->SetLocalPosition({-2.4f, 0, -2.2f});
  hen->SetLocalEuler({0, 200, 0});
  Part(s, hen, "Body", pm::MeshKind::Sphere, 0xFFFFFF, {0, 0.55f, 0}, {0.9f, 0.8f, 1.0f});
  Part(s, hen, "Comb", pm::MeshKind::Sphere, 0xE53935, {0, 1.05f, 0.3f}, {0.2f, 0.25f, 0.2f});
  Part(s, hen, "Beak", pm::MeshKind::Cone, 0xFFA000, {0, 0.75f, 0.55f}, {0.18f, 0.25f, 0.18f}, {90, 0, 0});
}

void BuildCook(pm::Scene& s, pm::Node* root) {
  pm::Node* cook = s.CreateNode("Cook", root);
  cook->SetLocalPosition({0.3f, 0, -0.3f});
  Part(s, cook, "Body", pm::MeshKind::Capsule, 0xFFFFFF, {0, 0.75f, 0}, {0.75f, 1.5f, 0.75f});
  Part(s, cook, "Head", pm::MeshKind::Sphere, 0xFFD2A6, {0, 1.7f, 0}, {0.6f, 0.6f, 0.6f});
  Part(s, cook, "Hat", pm::MeshKind::Cylinder, 0xFFFFFF, {0, 2.1f, 0}, {0.5f, 0.35f, 0.5f});
  // The coins climb 0.12 and shift 0.15 in x each time, ending at x 2.1, y 0.30, so the pile
  // leans. They belong to root, not to the cook.
  for (int i = 0; i < 3; ++i)
    Part(s, root, "Coin", pm::MeshKind::Cylinder, 0xFFC107, {1.8f + i * 0.15f, 0.06f + i * 0.12f, -1.5f},
         {0.5f, 0.1f, 0.5f});
}

void BuildLabel(pm::Scene& s, pm::Node* root) {
  pm::Node* n = s.CreateNode("Sign", root);
  n->SetLocalPosition({0.2f, 2.5f, 3.4f});
  auto* t = n->AddComponent<pm::TextMesh>();
  t->SetText("Dumpling corner");
  t->SetSize(0.55f);
  t->SetBillboard(true);
  t->SetColor({1, 1, 1, 1});
  t->SetOutline({0.35f, 0.18f, 0.1f, 1}, 0.18f);
  pm::Node* sparkle = s.CreateNode("Sparkle", root);
  // Directly over the middle coin of the pile made in BuildCook, whose x is 1.8 + 0.15 = 1.95.
  // Move both together.
  sparkle->SetLocalPosition({1.95f, 0.5f, -1.5f});
  auto* ps = sparkle->AddComponent<pm::ParticleSystem>();
  ps->loop = true;
  // A steady trickle: particles come from the rate alone, as the burst is zero, and the end
  // colour's zero alpha fades them out.
  ps->rate = 6;
  ps->burst = 0;
  ps->speed = 1.2f;
  ps->size = 0.22f;
  ps->shape = pm::ParticleSystem::Shape::Cone;
  ps->color = {1.0f, 0.92f, 0.4f, 1};
  ps->endColor = {1.0f, 0.92f, 0.4f, 0};
  ps->playOnAwake = true;
}

// Places the effect over the cook and returns it, so that BuildUi can start it from the button.
pm::ParticleSystem* BuildBurst(pm::Scene& s, pm::Node* root) {
  pm::Node* n = s.CreateNode("Burst", root);
  n->SetLocalPosition({0.3f, 1.4f, -0.3f});
  auto* ps = n->AddComponent<pm::ParticleSystem>();
  ps->burst = 24;
  ps->speed = 4;
  ps->gravity = 6;
  ps->size = 0.35f;
  ps->endSize = 0.4f;
  ps->lifetime = 0.9f;
  ps->shape = pm::ParticleSystem::Shape::Hemisphere;
  ps->color = {1.0f, 0.85f, 0.2f, 1};
  ps->endColor = {1.0f, 0.5f, 0.1f, 0};
  return ps;
}

pm::Node* UiBox(pm::Node* parent, const char* name, pm::Vector2 anchor, pm::Vector2 pos, pm::Vector2 size) {
  pm::Node* n = parent->CreateChild(name);
  auto* rt = n->AddComponent<pm::RectTransform>();
  // Both anchors on one point make sizeDelta the box's actual size and pos its offset from that
  // point. With differing anchors the box would stretch with its parent.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(pos);
  return n;
}

pm::Text* UiText(pm::Node* parent, const char* name, const char* text, float size, pm::Vector4 color) {
  pm::Node* n = parent->CreateChild(name);
  auto* rt = n->AddComponent<pm::RectTransform>();
  // The opposite case from UiBox: anchors at the parent's two corners and a zero sizeDelta make
  // the text area fill the parent.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  auto* t = n->AddComponent<pm::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = true;
  return t;
}

// The coin icon is rendered from this model at start, as goods icons will be.
void DefineCoinModel() {
  // The key has to match the path after "icon:" in BuildUi's sprite name, or the coin bar's icon
  // won't find this model.
  pm::Resources::Put("prefabs/demo/DemoCoin", nlohmann::json::parse(R"({
    "name": "DemoCoin",
    "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#ffc107"}],
    "scale": [1, 0.2, 1], "rotation": [-60, 0, 0],
    "children": [{"name": "Face", "position": [0, 0.55, 0], "scale": [0.6, 0.1, 0.6],
                  "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#ffe082"}]}]
  })"));
}

void BuildUi(pm::Scene& s, pm::ParticleSystem* burst) {
  pm::Node* canvasNode = s.CreateNode("Canvas");
  canvasNode->AddComponent<pm::Canvas>();
  // Anchored to the middle of the top edge, so the negative y moves the bar down into view; the
  // tap button hangs off the bottom edge with a positive y.
  pm::Node* bar = UiBox(canvasNode, "CoinBar", {0.5f, 1}, {0, -110}, {460, 120});
  auto* barImage = bar->AddComponent<pm::Image>();
  barImage->color = {0.16f, 0.12f, 0.1f, 0.7f};
  barImage->cornerRadius = 60;
  pm::Node* icon = UiBox(bar, "Icon", {0, 0.5f}, {70, 0}, {100, 100});
  auto* iconImage = icon->AddComponent<pm::Image>();
  iconImage->sprite = "icon:prefabs/demo/DemoCoin";
  iconImage->preserveAspect = true;
  pm::Node* countBox = UiBox(bar, "Count", {0.5f, 0.5f}, {50, 0}, {300, 100});
  // The starting text agrees with the counter that BuildDemoScene has just reset; afterwards the
  // tap handler rewrites it.
  pm::Text* count = UiText(countBox, "Text", "Taps: 0", 64, {1, 1, 1, 1});

  pm::Node* button = UiBox(canvasNode, "TapButton", {0.5f, 0}, {0, 260}, {520, 170});
  auto* image = button->AddComponent<pm::Image>();
  image->color = Hex(0xFF8A1F);
  image->cornerRadius = 50;
  UiText(button, "Label", "Tap me", 72, {1, 1, 1, 1});
  auto* b = button->AddComponent<pm::Button>();
  auto* speaker = button->AddComponent<pm::AudioSource>();
  auto speakerH = pm::Handle<pm::AudioSource>::From(speaker);
  auto click = pm::AudioClips::Load("audio/BtnAudio");
  g_button = pm::Handle<pm::RectTransform>::From(button->GetComponent<pm::RectTransform>());
  // The click handler captures handles instead of raw pointers and tests each before use, so a
  // destroyed image, label, speaker or effect is simply skipped.
  auto imageH = pm::Handle<pm::Image>::From(image);
  auto countH = pm::Handle<pm::Text>::From(count);
  auto burstH = pm::Handle<pm::ParticleSystem>::From(burst);
  b->onClick.Add([imageH, countH, burstH, speakerH, click] {
    ++g_taps;
    if (speakerH) speakerH->PlayOneShot(click);
    pm::Services::Get().haptics->Pulse(pm::HapticPulse::LightImpact);
    // The count has already gone up, so the first tap is odd and turns the button green; the
    // second brings back the orange it started with.
    if (imageH) imageH->color = g_taps % 2 ? Hex(0x2EB872) : Hex(0xFF8A1F);
    if (countH) countH->text = "Taps: " + std::to_string(g_taps);
    if (burstH) burstH->Play();
  });
}

}  // namespace

void BuildDemoScene(pm::Scene& s) {
  // The global outlives a scene, so without this a rebuilt demo would carry on from the old count
  // while the label shows 0.
  g_taps = 0;
  // Tests find the button by its screen point (script coordinates: pixels from the top left).
  pm::DumpRegistry::Add("demo", [](nlohmann::json& j) {
    // The double braces make a JSON object with the key "taps"; the pair of numbers assigned to
    // "button" below becomes an array instead.
    j["demo"] = {{"taps", g_taps}};
    if (g_button) {
      pm::Vector2 c = g_button->GetScreenCenter();
      // GetScreenCenter measures y from the bottom, hence the flip: on a screen 1000 high, a
      // centre at 260 is reported as 740.
      j["demo"]["button"] = {std::round(c.x), std::round(pm::Screen::height() - c.y)};
    }
  });
  // Has to come before BuildUi, which names this model as the coin bar's icon.
  DefineCoinModel();
  pm::Node* root = s.CreateNode("Demo");
  pm::Node* cam = s.CreateNode("Main Camera", root);
  cam->tag = "MainCamera";
  cam->SetLocalEuler({45, 30, 0});
  // Steps back 20 units along the view direction from a point just above the floor's centre, which
  // keeps that point in mid-screen. The rotation has to be set first, because forward() depends on
  // it.
  cam->SetLocalPosition(pm::Vector3(0, 0.5f, 0) - cam->forward() * 20.0f);
  auto* c = cam->AddComponent<pm::Camera>();
  // The view is orthographic, so this value sets how much of the scene fits; the 20 units of
  // distance do not change the apparent size.
  c->orthographicSize = 7.0f;
  c->clearColor = Hex(0x9ED8F0);
  pm::Node* sun = s.CreateNode("Sun", root);
  sun->SetLocalEuler({55, 70, 0});
  sun->AddComponent<pm::Light>();
  BuildFloor(s, root);
  BuildCounter(s, root);
  BuildTable(s, root, {2.4f, 0, 0.6f});
  BuildFarm(s, root);
  BuildCook(s, root);
  BuildLabel(s, root);
  // The burst is built first, as the argument, so its pointer is ready when BuildUi wraps it in a
  // handle for the button.
  BuildUi(s, BuildBurst(s, root));
}
