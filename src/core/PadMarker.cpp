/*
 * Drives the look of pad markers: scaling on contact, raising or sinking, and filling in level and
 * price. It keeps no state and skips null nodes and labels, so an owner may lack parts of a
 * marker. An owner binds its handles once through ReadFields, then passes the nodes in on each
 * call.
 */
#include "core/PadMarker.h"

#include <string>

#include "core/NodeDisplay.h"

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Tween.h"
#include "platform/render/TextMesh.h"

void PadMarker::Press(pm::Node* marker) {
  if (marker) pm::DOScale(marker, kPressedScale, kScaleTime);
}

void PadMarker::Release(pm::Node* marker) {
  if (marker) pm::DOScale(marker, 1.0f, kScaleTime);
}

void PadMarker::SetShown(pm::Node* marker, bool shown, float hiddenHeight) {
  if (!marker) return;
  pm::Vector3 p = marker->localPosition();
  float y = shown ? kShownHeight : hiddenHeight;
  // Called every step on some maps: an unchanged marker is not moved again.
  if (p.y == y) return;
  // Only the height changes, so a marker keeps its place on the floor.
  p.y = y;
  marker->SetLocalPosition(p);
}

void PadMarker::ShowLevel(pm::Node* canUpNode, pm::Node* maxNode, pm::TextMesh* levelNumLab, pm::TextMesh* payNumLab,
                          int level, int left, bool isMax) {
  NodeDisplay::Show(canUpNode, !isMax);
  NodeDisplay::Show(maxNode, isMax);
  // Levels count from 0, so level 2 reads "LV 3".
  NodeDisplay::SetText(levelNumLab, "LV " + std::to_string(level + 1));
  // At the top level `left` is ignored and the price label keeps its last text.
  if (!isMax) NodeDisplay::SetText(payNumLab, std::to_string(left));
}

void PadMarker::ReadFields(pm::PrefabReader& r, pm::Handle<pm::Node>& TipNode, pm::Handle<pm::Node>& allUI,
                           pm::Handle<pm::Node>& canUpNode, pm::Handle<pm::Node>& maxNode,
                           pm::Handle<pm::TextMesh>& payNumLab, pm::Handle<pm::TextMesh>& levelNumLab) {
  r.NodeRef("TipNode", TipNode);
  r.NodeRef("allUI", allUI);
  r.NodeRef("canUpNode", canUpNode);
  r.NodeRef("maxNode", maxNode);
  r.Ref("payNumLab", payNumLab);
  r.Ref("levelNumLab", levelNumLab);
}
