/*
 * Answers alpha, raycast and interaction queries by walking from a node to its root and combining
 * the enabled groups on the way. Nothing is cached, so a changed flag counts from the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"

namespace pm {
namespace {
// Calls `fn` for each enabled group from `n` upwards until fn returns false
// or a group ignores its parents.
template <class Fn>
void ForGroups(const Node* n, Fn fn) {
  for (; n; n = n->parent()) {
    for (const auto& c : n->components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->enabled() || g->destroyPending()) continue;
      // fn runs before the ignoreParentGroups test, so such a group still applies itself.
      if (!fn(*g) || g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Node* n) {
  float a = 1.0f;
  ForGroups(n, [&a](const CanvasGroup& g) {
    // Clamped per group, so alphas of 2 and 0.5 give 0.5 rather than 1.
    a *= Mathf::Clamp01(g.alpha);
    return true;
  });
  return a;
}

bool CanvasGroup::CanReceiveRaycasts(const Node* n) {
  bool on = true;
  // The assigned value is also returned, so the first group with the flag off ends the walk with
  // `on` false.
  ForGroups(n, [&on](const CanvasGroup& g) { return on = g.blocksRaycasts; });
  return on;
}

bool CanvasGroup::Interactable(const Node* n) {
  bool on = true;
  ForGroups(n, [&on](const CanvasGroup& g) { return on = g.interactable; });
  return on;
}

void CanvasGroup::Deserialize(PrefabReader& r) {
  if (r.Get("alpha", alpha) && (alpha < 0.0f || alpha > 1.0f)) {
    r.Error("alpha must be within 0..1");
    alpha = Mathf::Clamp01(alpha);
  }
  r.Get("interactable", interactable);
  r.Get("blocksRaycasts", blocksRaycasts);
  r.Get("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace pm
