#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/ui/Rect.h"

namespace pm {
class RectTransform;
class TextMesh;
}  // namespace pm
class ScreenBlocker;

// Where the HUD elements that float over the world end up each frame: the
// stations' labels, the desks' order bubbles and the avatar's full marker.
// They offer a place during Update (TipsUI::Follow, TipsUI::PlaceAt); after
// Update the nearer or more important one keeps its place, and one that
// would cover it, a HUD element (ScreenBlocker) or a text of the floor (a
// pad's price, which never moves) goes up a little or stays hidden this
// frame; a floor text under a HUD element is hidden while it is. Nothing is
// searched: offers and blockers register themselves.
class LabelLayout : public pm::System {
 public:
  enum class Kind : uint8_t {
    Marker,  // over the avatar: always wins
    Bubble,  // an order bubble: ranks as kBubbleLead units nearer than it is
    Label,   // a station's label
  };
  static constexpr float kBubbleLead = 4.0f;
  // Places tried, in heights of the element above the wanted one.
  static constexpr float kLifts[] = {0.0f, 0.6f, 1.2f};
  // A floor text this far below the floor (a lowered pad marker) is hidden by it.
  static constexpr float kUnderFloor = -0.5f;

  // The current engine's layout (made on first use).
  static LabelLayout& Get();
  // Whether a world text is drawn where it can be seen (not below the floor,
  // not transparent, not empty, not hidden for being under the HUD).
  static bool WorldTextShown(const pm::TextMesh& t);

  // This frame `element` wants its pivot at `screen` (pixels from the bottom
  // left) at uniform `scale`; `footprint` is what it draws around its pivot
  // at scale 1, in canvas units; `distance` is how far it is from the
  // avatar. After Update it is put where it may be, or at scale 0;
  // `placedAt` (the caller's) remembers where it was put so an element
  // already there is not moved again. Every element is on the HUD's canvas.
  void Offer(pm::RectTransform& element, pm::Vector2 screen, float scale, const pm::Rect& footprint, float distance,
             Kind kind, pm::Vector2* placedAt);

  void Add(ScreenBlocker* b) { blockers_.push_back(b); }
  void Remove(ScreenBlocker* b);

  void AfterUpdate() override;
  void OnSceneUnloading(pm::Scene&) override {
    offers_.clear();
    floorTexts_.clear();
    textsVersion_ = UINT32_MAX;
  }

 private:
  struct Offered {
    pm::Handle<pm::RectTransform> rect;
    pm::Vector2 screen;
    float scale;
    pm::Rect footprint;
    float rank;  // lower goes first
    pm::Vector2* placedAt;
  };
  static bool WorldTextDrawn(const pm::TextMesh& t);
  bool Free(const pm::Rect& r) const;
  void CollectObstacles();

  // A floor text's place on screen, kept while neither it nor the camera moves.
  struct FloorText {
    pm::TextMesh* text;
    uint32_t content, place;
    bool drawn;
    pm::Rect rect;
  };
  struct View {
    uint32_t camera = 0;
    float size = 0;
    int width = 0, height = 0;
    bool operator==(const View&) const = default;
  };

  std::vector<Offered> offers_;
  std::vector<ScreenBlocker*> blockers_;
  std::vector<FloorText> floorTexts_;
  uint32_t textsVersion_ = UINT32_MAX;  // the render world's text list they were taken from
  View view_;
  std::vector<pm::Rect> taken_;  // HUD elements, floor texts and what was placed, this frame
};
