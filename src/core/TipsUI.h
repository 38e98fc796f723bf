#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pm {
class Node;
class Text;
}  // namespace pm

// A floating station label on the HUD. Every station that has one calls
// Follow each frame: the label sits at the main camera's screen point of the
// station's anchor and shrinks with the avatar's distance from it.
class TipsUI : public pm::Component {
 public:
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
  // Puts the HUD element `label` (a node with a RectTransform) at the main
  // camera's screen point of `world`; nothing without a camera or where the
  // engine draws nothing (Engine::drawing). With
  // `placedAt`, a label already at that point is left alone.
  static void PlaceAt(pm::Node& label, const pm::Vector3& world, pm::Vector2* placedAt = nullptr);
  // 1 nearer than minDis, 0 beyond maxDis, linear between.
  static float ScaleAt(float distance, float minDis, float maxDis);

  void Awake() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  // Where the label was last put: a still camera over a still anchor needs
  // no new placement (the most costly part of following).
  pm::Vector2 placedAt_{-1e9f, -1e9f};
};
