/*
 * Switches a node's RectTransform between its upright values and a landscape set read from the
 * prefab. The first landscape call saves the upright values; later calls write all five fields
 * from that copy, with the given landscape ones laid over it.
 */
#include "platform/ui/LandscapeRect.h"

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/RectTransform.h"

namespace pm {

void LandscapeRect::Arrange(bool landscape) {
  RectTransform* rt = node()->GetComponent<RectTransform>();
  if (!rt) return;
  if (!upright_) {
    // Never turned yet, so there is nothing to restore.
    if (!landscape) return;
    upright_ = Place{rt->anchorMin, rt->anchorMax, rt->pivot, rt->sizeDelta, rt->anchoredPosition()};
  }
  const Place& up = *upright_;
  rt->anchorMin = landscape ? anchorMin.value_or(up.anchorMin) : up.anchorMin;
  rt->anchorMax = landscape ? anchorMax.value_or(up.anchorMax) : up.anchorMax;
  rt->pivot = landscape ? pivot.value_or(up.pivot) : up.pivot;
  rt->sizeDelta = landscape ? sizeDelta.value_or(up.sizeDelta) : up.sizeDelta;
  // Comes last because it places the node at once, using the anchors and pivot set above.
  rt->SetAnchoredPosition(landscape ? anchoredPosition.value_or(up.anchoredPosition) : up.anchoredPosition);
}

void LandscapeRect::Deserialize(PrefabReader& r) {
  auto field = [&r](const char* key, std::optional<Vector2>& out) {
    Vector2 v;
    if (r.Get(key, v)) out = v;
  };
  field("anchorMin", anchorMin);
  field("anchorMax", anchorMax);
  field("pivot", pivot);
  field("sizeDelta", sizeDelta);
  field("anchoredPosition", anchoredPosition);
}

}  // namespace pm
