#include "core/LabelLayout.h"

#include <algorithm>
#include <limits>

#include "core/GameManagerHooks.h"
#include "core/ScreenBlocker.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextMesh.h"
#include "platform/render/WorldQuads.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

// Whether two rectangles share more than an edge (most pairs are apart
// across, so that is asked first).
bool Overlap(const pm::Rect& a, const pm::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

LabelLayout& LabelLayout::Get() { return pm::Engine::Get().GetSystem<LabelLayout>(); }

// Drawn where it can be seen, unless the layout hides it.
bool LabelLayout::WorldTextDrawn(const pm::TextMesh& t) {
  return !t.text().empty() && t.color().w > 0 && t.node()->position().y >= kUnderFloor;
}

bool LabelLayout::WorldTextShown(const pm::TextMesh& t) { return WorldTextDrawn(t) && !t.hidden(); }

void LabelLayout::Offer(pm::RectTransform& element, pm::Vector2 screen, float scale, const pm::Rect& footprint,
                        float distance, Kind kind, pm::Vector2* placedAt) {
  float rank = kind == Kind::Marker   ? -std::numeric_limits<float>::infinity()
               : kind == Kind::Bubble ? distance - kBubbleLead
                                      : distance;
  offers_.push_back({pm::Handle<pm::RectTransform>::From(&element), screen, scale, footprint, rank, placedAt});
}

void LabelLayout::Remove(ScreenBlocker* b) { std::erase(blockers_, b); }

// What nothing floating may cover: the HUD's blockers and the floor's texts.
// A floor text under a HUD element is left out of the picture until it is
// clear again (the camera moves on), so the HUD never covers a text either.
void LabelLayout::CollectObstacles() {
  taken_.clear();
  // The HUD's elements share one canvas: its scale once, not once each.
  CachedScreenRect::Screen screen;
  for (ScreenBlocker* b : blockers_) {
    if (screen.width < 0)
      if (const pm::RectTransform* rt = b->rect()) screen = CachedScreenRect::Now(*rt);
    if (pm::Rect r; b->ScreenRect(screen, r)) taken_.push_back(r);
  }
  const size_t hud = taken_.size();
  GameManagerHooks* door = GameManagerHooks::Current();
  const pm::Camera* cam = door ? door->mainCam.get() : nullptr;
  pm::RenderWorld* world = pm::RenderWorld::Current();
  const pm::Font* font = cam && world && !world->texts.items.empty() ? pm::Font::Default() : nullptr;
  if (!font) return;
  if (world->texts.version != textsVersion_) {
    textsVersion_ = world->texts.version;
    floorTexts_.clear();
    for (pm::TextMesh* t : world->texts.items) floorTexts_.push_back({t, UINT32_MAX, 0, false, {}});
  }
  const pm::Input& in = pm::Engine::Get().input();
  const View view{cam->node()->transformVersion(), cam->orthographicSize, in.screenWidth(), in.screenHeight()};
  const bool viewMoved = !(view == view_);
  view_ = view;
  for (FloorText& f : floorTexts_) {
    pm::TextMesh* t = f.text;
    const uint32_t place = t->node()->transformVersion();
    if (viewMoved || t->contentVersion() != f.content || place != f.place) {
      f.drawn = WorldTextDrawn(*t) && pm::WorldTextScreenRect(*t, *cam, *font, f.rect);
      f.place = place;
    }
    bool covered = f.drawn && std::any_of(taken_.begin(), taken_.begin() + static_cast<std::ptrdiff_t>(hud),
                                          [&](const pm::Rect& h) { return Overlap(f.rect, h); });
    if (f.drawn && !covered) taken_.push_back(f.rect);
    t->SetHidden(covered);
    f.content = t->contentVersion();  // hiding counts as a change of content
  }
}

bool LabelLayout::Free(const pm::Rect& r) const {
  return std::none_of(taken_.begin(), taken_.end(), [&](const pm::Rect& t) { return Overlap(r, t); });
}

void LabelLayout::AfterUpdate() {
  if (!pm::Engine::Get().placesOnScreen()) return;
  CollectObstacles();
  // By rank, offers of equal rank in the order they came; a handful a frame,
  // so an insertion sort (std::stable_sort would ask for a buffer).
  for (size_t i = 1; i < offers_.size(); ++i)
    for (size_t j = i; j > 0 && offers_[j].rank < offers_[j - 1].rank; --j) std::swap(offers_[j], offers_[j - 1]);
  float canvasScale = 0;
  for (Offered& o : offers_) {
    pm::RectTransform* rt = o.rect.get();
    if (!rt) continue;
    if (canvasScale <= 0) {
      const pm::Canvas* canvas = rt->canvas();
      if (!canvas) continue;
      canvasScale = canvas->scaleFactor();
    }
    pm::Node* n = rt->node();
    const float k = o.scale * canvasScale;
    pm::Rect r{o.screen.x + o.footprint.x * k, o.screen.y + o.footprint.y * k, o.footprint.width * k,
               o.footprint.height * k};
    float shown = 0;
    pm::Vector2 at = o.screen;
    for (float lift : kLifts) {
      pm::Rect tried = r;
      tried.y += lift * r.height;
      if (!Free(tried)) continue;
      shown = o.scale;
      at.y += lift * r.height;
      taken_.push_back(tried);
      break;
    }
    if (shown > 0 && (!o.placedAt || *o.placedAt != at)) {
      rt->SetScreenPosition(at);
      if (o.placedAt) *o.placedAt = at;
    }
    if (n->localScale().x != shown) n->SetLocalScale(pm::Vector3(shown));
  }
  offers_.clear();
}
