#include "core/LabelLayout.h"

#include <algorithm>
#include <limits>

#include "core/GameManagerHooks.h"
#include "core/ScreenBlocker.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextMesh.h"
#include "platform/render/WorldQuads.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

bool Overlap(const pm::Rect& a, const pm::Rect& b) {
  return std::min(a.x + a.width, b.x + b.width) > std::max(a.x, b.x) &&
         std::min(a.y + a.height, b.y + b.height) > std::max(a.y, b.y);
}

}  // namespace

LabelLayout& LabelLayout::Get() { return pm::Engine::Get().GetSystem<LabelLayout>(); }

// Drawn where it can be seen, unless the layout hides it.
bool LabelLayout::WorldTextDrawn(const pm::TextMesh& t) {
  return !t.text().empty() && t.color().w > 0 && t.node()->position().y >= kUnderFloor;
}

bool LabelLayout::WorldTextShown(const pm::TextMesh& t) { return WorldTextDrawn(t) && !t.hidden(); }

void LabelLayout::Offer(pm::Node& element, pm::Vector2 screen, float scale, const pm::Rect& footprint, float distance,
                        Kind kind, pm::Vector2* placedAt) {
  float rank = kind == Kind::Marker   ? -std::numeric_limits<float>::infinity()
               : kind == Kind::Bubble ? distance - kBubbleLead
                                      : distance;
  offers_.push_back({element.handle(), screen, scale, footprint, rank, placedAt});
}

void LabelLayout::Remove(ScreenBlocker* b) { std::erase(blockers_, b); }

// What nothing floating may cover: the HUD's blockers and the floor's texts.
// A floor text under a HUD element is left out of the picture until it is
// clear again (the camera moves on), so the HUD never covers a text either.
void LabelLayout::CollectObstacles() {
  taken_.clear();
  for (const ScreenBlocker* b : blockers_)
    if (pm::Rect r; b->ScreenRect(r)) taken_.push_back(r);
  const size_t hud = taken_.size();
  GameManagerHooks* door = GameManagerHooks::Current();
  const pm::Camera* cam = door ? door->mainCam.get() : nullptr;
  pm::RenderWorld* world = pm::RenderWorld::Current();
  const pm::Font* font = cam && world && !world->texts.items.empty() ? pm::Font::Default() : nullptr;
  if (!font) return;
  for (pm::TextMesh* t : world->texts.items) {
    pm::Rect r;
    bool covered = false;
    if (WorldTextDrawn(*t) && pm::WorldTextScreenRect(*t, *cam, *font, r)) {
      covered = std::any_of(taken_.begin(), taken_.begin() + static_cast<std::ptrdiff_t>(hud),
                            [&](const pm::Rect& h) { return Overlap(r, h); });
      if (!covered) taken_.push_back(r);
    }
    t->SetHidden(covered);
  }
}

bool LabelLayout::Free(const pm::Rect& r) const {
  return std::none_of(taken_.begin(), taken_.end(), [&](const pm::Rect& t) { return Overlap(r, t); });
}

void LabelLayout::AfterUpdate() {
  if (!pm::Engine::Get().placesOnScreen()) return;
  CollectObstacles();
  std::stable_sort(offers_.begin(), offers_.end(), [](const Offered& a, const Offered& b) { return a.rank < b.rank; });
  for (Offered& o : offers_) {
    pm::Node* n = o.node.get();
    auto* rt = n ? n->GetComponent<pm::RectTransform>() : nullptr;
    const pm::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas) continue;
    const float k = o.scale * canvas->scaleFactor();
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
