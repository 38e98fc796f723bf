/*
 * Creates the floating labels and turns the avatar's distance into their scale. Create makes a
 * label under the HUD; Follow then works out its scale, fits its plate to the text and offers it
 * to LabelLayout, while a hidden label is only scaled to 0 here. PlaceAt offers other HUD elements
 * to the same layout, and Footprint tells how much room an element takes there.
 */
#include "core/TipsUI.h"

#include <algorithm>

#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/services/Services.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void TipsUI::Awake() {
  if (!tips) tips = pm::Handle<pm::Text>::From(node()->GetComponentInChildren<pm::Text>(true));
  rect_ = pm::Handle<pm::RectTransform>::From(node()->GetComponent<pm::RectTransform>());
}

pm::Handle<TipsUI> TipsUI::Create(const char* term) {
  GameSet& g = GameSet::Instance();
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Node* parent = door ? door->tipUINode.get() : nullptr;
  if (!g.matter || !parent) return {};
  pm::Node* n = g.matter->tipsUI.Instantiate(parent);
  TipsUI* label = n ? n->GetComponent<TipsUI>() : nullptr;
  if (!label) {
    // The instance has to go, or a label nobody holds would stay under the HUD's label layer.
    if (n) pm::Destroy(n);
    pm::Log::Error("TipsUI: the label template \"", g.matter->tipsUI.path, "\" has no TipsUI (the label for \"", term,
                   "\" stays away)");
    return {};
  }
  auto* loc = pm::Services::Get().localization.get();
  label->SetUIState(!*term ? std::string() : loc ? loc->Get(term) : term);
  label->node()->SetLocalScale(pm::Vector3(0.0f));
  return pm::Handle<TipsUI>::From(label);
}

void TipsUI::SetUIState(const std::string& msg) {
  if (auto* t = tips.get()) t->text = msg;
}

// With minDis 2 and maxDis 10, a distance of 4 gives 1 - 2 / 8 = 0.75.
float TipsUI::ScaleAt(float distance, float minDis, float maxDis) {
  if (distance > maxDis) return 0;
  if (distance < minDis) return 1;
  return 1 - (distance - minDis) / (maxDis - minDis);
}

void TipsUI::Follow(const pm::Node* anchor, bool canShow) {
  GameSet* g = GameSet::Existing();
  // Clearing canShow also keeps the next line from reading the limits through a null g or matter.
  if (!g || !g->matter) canShow = false;
  Follow(anchor, canShow, canShow ? g->matter->tipMinDis : 0, canShow ? g->matter->tipMaxDis : 0);
}

void TipsUI::Follow(const pm::Node* anchor, bool canShow, float minDis, float maxDis) {
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Node* avatar = door ? door->PlayerNode() : nullptr;
  pm::Camera* cam = door ? door->mainCam.get() : nullptr;
  float scale = 0, distance = 0;
  if (canShow && anchor && avatar && cam) {
    distance = pm::Vec::Distance(anchor->position(), avatar->position());
    scale = ShownScale(ScaleAt(distance, minDis, maxDis));
  }
  // An invisible label need not follow; a shown one is put in place after Update.
  pm::RectTransform* rt = rect_.get();
  if (scale > 0 && rt && pm::Engine::Get().placesOnScreen()) {
    // Must come before Footprint, which reads the plate's sizeDelta: the layout would otherwise
    // get the width of the previous text.
    FitPlate();
    pm::Vector2 screen = pm::RectTransform::WorldToScreenPoint(*cam, anchor->position());
    LabelLayout::Get().Offer(*rt, screen, scale, Footprint(*rt, *rt), distance, LabelLayout::Kind::Label, &placedAt_);
    return;
  }
  // Reached by hidden labels and where nothing is placed on screen. The comparison spares a label
  // that stays hidden a write on each call.
  if (node()->localScale().x != scale) node()->SetLocalScale(pm::Vector3(scale));
}

// A scale of 0.5 is shown at 0.75 + 0.25 * 0.5 = 0.875, so at maxDis a label vanishes from about
// 0.75 instead of shrinking to nothing.
float TipsUI::ShownScale(float s) { return s > 0 ? kMinShown + (1 - kMinShown) * s : 0; }

void TipsUI::FitPlate() {
  const pm::Text* t = tips.get();
  pm::RectTransform* rt = rect_.get();
  // fitted_ starts empty, so without fittedOnce_ a first empty text would pass for one already
  // fitted.
  if (!t || !rt || (fittedOnce_ && fitted_ == t->text)) return;
  const pm::Font* font = pm::Font::Default();
  // Leaves before fitted_ is set, so the next call tries again for a font.
  if (!font) return;
  fitted_ = t->text;
  fittedOnce_ = true;
  // The text's own rect is inset from the plate (its sizeDelta is negative).
  float inset = 0;
  // A text on the plate's own node has no inset: its sizeDelta is that of the plate itself.
  if (auto* textRect = t->node()->GetComponent<pm::RectTransform>(); textRect && textRect != rt)
    inset = -textRect->sizeDelta.x;
  // A text 200 wide with a sizeDelta.x of -20 gives 200 + 20 + 44 = 264; a very short one is
  // raised to 120.
  float width = font->Measure(t->text, t->fontSize).x + inset + 2 * kPlatePad;
  rt->sizeDelta.x = std::clamp(width, kMinPlate, kMaxPlate);
}

pm::Rect TipsUI::Footprint(const pm::RectTransform& element, const pm::RectTransform& visual) {
  // Anchored at a point (labels and bubbles are), the rect is its size around its pivot.
  pm::Rect r = visual.anchorMin == visual.anchorMax
                   ? pm::Rect{-visual.pivot.x * visual.sizeDelta.x, -visual.pivot.y * visual.sizeDelta.y,
                              visual.sizeDelta.x, visual.sizeDelta.y}
                   : visual.rect();
  // A child's rect is around its own pivot; its local position shifts it to the element's.
  if (&visual != &element) {
    pm::Vector3 at = visual.localPosition();
    r.x += at.x;
    r.y += at.y;
  }
  return r;
}

void TipsUI::PlaceAt(pm::RectTransform& element, const pm::Vector3& world, const pm::Rect& footprint,
                     LabelLayout::Kind kind, pm::Vector2* placedAt) {
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Camera* cam = door ? door->mainCam.get() : nullptr;
  // Floating elements take no touches (their graphics are no raycast
  // targets): where nothing is placed, where they sit changes nothing.
  if (!cam || !pm::Engine::Get().placesOnScreen()) return;
  // door cannot be null here, since cam was reached through it.
  pm::Node* avatar = door->PlayerNode();
  float distance = avatar ? pm::Vec::Distance(world, avatar->position()) : 0;
  LabelLayout::Get().Offer(element, pm::RectTransform::WorldToScreenPoint(*cam, world), 1.0f, footprint, distance, kind,
                           placedAt);
}

void TipsUI::Deserialize(pm::PrefabReader& r) { r.Ref("tips", tips); }
