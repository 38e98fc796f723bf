/*
 * Builds a JSON list of what can be seen on the screen, with no picture taken. ScreenDump reads
 * the screen size, walks the HUD canvas from parent to child and then goes through the world's
 * text meshes. Both paths end in Add, which drops rectangles that are off the screen and appends
 * the rest. Inside, y counts upwards from the bottom; Screen::Rect turns it over when an item is
 * written.
 */
#include "game/ScreenDump.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/LabelLayout.h"
#include "floor/DeskHeadUI.h"
#include "game/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextMesh.h"
#include "platform/render/UiPainter.h"
#include "platform/render/WorldQuads.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using nlohmann::json;

// Less than this on either side draws nothing worth reporting (a label
// shrunk to 0, a text scrolled off the screen).
constexpr float kVisible = 0.5f;

struct Screen {
  float width, height;
  // Whether enough of it is on screen to be seen.
  bool Shows(const pm::Rect& r) const {
    // The rectangle is clipped to the screen, and one wholly outside gets a negative side and
    // fails the test. On a screen 100 wide, a rectangle starting at x = 99.8 keeps 0.2 and isn't
    // reported.
    float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
    float x1 = std::min(r.x + r.width, width), y1 = std::min(r.y + r.height, height);
    return x1 - x0 >= kVisible && y1 - y0 >= kVisible;
  }
  // Pixels from the top left, to a tenth.
  json Rect(const pm::Rect& r) const {
    auto tenth = [](float v) { return std::round(v * 10.0f) / 10.0f; };
    // On a screen 720 high, a rectangle with y = 100 and height 50 gets the top 720 - 100 - 50 =
    // 570.
    return json::array({tenth(r.x), tenth(height - r.y - r.height), tenth(r.width), tenth(r.height)});
  }
};

// The whole rectangle of what is at least partly on screen.
void Add(json& items, const Screen& s, const pm::Node& n, const char* kind, const std::string& text,
         const pm::Rect& r) {
  if (!s.Shows(r)) return;
  items.push_back({{"name", n.Path()}, {"kind", kind}, {"text", text}, {"rect", s.Rect(r)}});
}

// What a button shows: its caption, else its icon.
std::string ButtonFace(const pm::Node& n) {
  // An empty caption counts as none, so the icon's sprite name is used instead.
  if (const auto* t = n.GetComponentInChildren<pm::Text>(); t && !t->text.empty()) return t->text;
  if (const auto* i = n.GetComponentInChildren<pm::Image>(); i) return i->sprite;
  return "";
}

// The icons and counts of a bubble's entries, "icon:KFC 4 icon:Juice 2".
std::string BubbleFace(const pm::Node& bubble) {
  std::string out;
  std::vector<pm::Image*> images;
  bubble.GetComponentsInChildren<pm::Image>(images);
  for (const pm::Image* c : images)
    if (c->sprite.rfind("icon:", 0) == 0) {
      if (!out.empty()) out += ' ';
      out += c->sprite;
      // The count is looked up beside the icon, under the same parent; if a link is missing, the
      // icon is listed without a number.
      if (const pm::Node* entry = c->node()->parent())
        if (const pm::Node* num = entry->Find("num"))
          if (const auto* t = num->GetComponent<pm::Text>()) out += ' ' + t->text;
    }
  return out;
}

void WalkHud(const pm::Node& n, const Screen& s, const pm::Font* font, json& items) {
  if (!n.activeInHierarchy()) return;
  const auto* rt = n.GetComponent<pm::RectTransform>();
  // A button that can't be pressed falls through, and its caption can then be reported as ordinary
  // text by the walk.
  if (const auto* b = n.GetComponent<pm::Button>(); b && rt && b->IsInteractable()) {
    Add(items, s, n, "button", ButtonFace(n), rt->GetScreenRect());
    return;  // its caption and icon are the button's
  }
  // Unlike a button, a bubble doesn't end the walk: the node's own text and its children are still
  // visited.
  if (const auto* head = n.GetComponent<DeskHeadUI>())
    if (const pm::Node* bubble = head->AllUINode.get(); bubble && bubble->activeInHierarchy())
      if (const auto* brt = bubble->GetComponent<pm::RectTransform>())
        Add(items, s, *bubble, "bubble", BubbleFace(*bubble), brt->GetScreenRect());
  if (const auto* t = n.GetComponent<pm::Text>(); t && rt && font && t->enabled() && t->EffectiveAlpha() > 0) {
    pm::Rect r;
    if (pm::UiTextScreenRect(*t, *rt, *font, r)) Add(items, s, n, "text", t->text, r);
  }
  for (const auto& child : n.children()) WalkHud(*child, s, font, items);
}

void WorldTexts(const pm::Camera& cam, const Screen& s, const pm::Font& font, json& items) {
  pm::RenderWorld* world = pm::RenderWorld::Current();
  if (!world) return;
  for (const pm::TextMesh* t : world->texts.items) {
    const pm::Node& n = *t->node();
    if (!LabelLayout::WorldTextShown(*t)) continue;
    pm::Rect r;
    if (pm::WorldTextScreenRect(*t, cam, font, r)) Add(items, s, n, "text", t->text(), r);
  }
}

}  // namespace

json ScreenDump(const GameManager& gm) {
  const pm::Input& in = pm::Engine::Get().input();
  Screen s{static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
  // Made an array from the start, so a screen with nothing on it gives [] and not null.
  json items = json::array();
  const pm::Font* font = pm::Font::Default();
  // The walk starts at the canvas's node, which need not be AllUI itself. Without a font, buttons
  // and bubbles are still listed, but no texts.
  if (const pm::Node* hud = gm.AllUI.get())
    if (const pm::Canvas* canvas = pm::Canvas::Of(hud)) WalkHud(*canvas->node(), s, font, items);
  if (const pm::Camera* cam = gm.mainCam.get(); cam && font) WorldTexts(*cam, s, *font, items);
  return {{"width", in.screenWidth()}, {"height", in.screenHeight()}, {"items", std::move(items)}};
}
