#pragma once
#include <string>

#include "core/LabelLayout.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pm {
class Node;
class RectTransform;
class Text;
}  // namespace pm

// A floating station label on the HUD. Every station that has one calls
// Follow each frame: the label sits at the main camera's screen point of the
// station's anchor and shrinks with the avatar's distance from it, never
// below kMinShown of its size; its plate fits its text. Where it finally
// sits this frame, and whether another element wins its place, is the
// LabelLayout's call.
class TipsUI : public pm::Component {
 public:
  // The smallest a shown label gets (a far one is still readable).
  static constexpr float kMinShown = 0.75f;
  // Room around the text on the plate, and the plate's narrowest and widest.
  static constexpr float kPlatePad = 22.0f;
  static constexpr float kMinPlate = 120.0f, kMaxPlate = 480.0f;

  pm::Handle<pm::Text> tips;

  // A new label under the HUD's label layer (GameManagerHooks.tipUINode) showing
  // the localised `term` (no text for an empty term), at scale 0 until it is
  // first placed; empty (and logged) when there is no HUD or the label
  // template is broken.
  static pm::Handle<TipsUI> Create(const char* term);

  void SetUIState(const std::string& msg);
  // Places the label over `anchor` (the main camera's view) at the scale
  // ScaleAt gives for the avatar's distance, or at scale 0 when `canShow` is
  // false, the anchor or the avatar is missing, or the avatar is farther
  // than Matter.tipMaxDis.
  void Follow(const pm::Node* anchor, bool canShow);
  // The same with the label full size nearer than `minDis` and gone beyond
  // `maxDis` (the truck's label uses its own distance).
  void Follow(const pm::Node* anchor, bool canShow, float minDis, float maxDis);
  // Offers the HUD element `element` (a node with a RectTransform) the main
  // camera's screen point of `world` at full size, drawing `footprint`
  // (canvas units around its pivot, LabelLayout::Offer); nothing without a
  // camera or where nothing is placed (Engine::placesOnScreen). `placedAt`
  // remembers where it was put.
  static void PlaceAt(pm::RectTransform& element, const pm::Vector3& world, const pm::Rect& footprint,
                      LabelLayout::Kind kind, pm::Vector2* placedAt);
  // What `visual` (the element itself or a direct child of it) draws around
  // the pivot of `element`, in canvas units at scale 1.
  static pm::Rect Footprint(const pm::RectTransform& element, const pm::RectTransform& visual);
  // 1 nearer than minDis, 0 beyond maxDis, linear between.
  static float ScaleAt(float distance, float minDis, float maxDis);
  // The size a label is shown at for ScaleAt's `s`: 0 stays 0, else from
  // kMinShown (far) to 1 (near).
  static float ShownScale(float s);

  void Awake() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  // The plate's width for the text it shows (once per text).
  void FitPlate();
  pm::Handle<pm::RectTransform> rect_;  // the label's own
  // Where the label was last put: a still camera over a still anchor needs
  // no new placement (the most costly part of following).
  pm::Vector2 placedAt_{-1e9f, -1e9f};
  std::string fitted_;  // the text the plate was fitted to
  bool fittedOnce_ = false;
};
