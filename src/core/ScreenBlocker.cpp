/*
 * Keeps a HUD element registered with LabelLayout while it is enabled and answers which part of
 * the screen it covers. Its rect is looked up once in Awake, and the cached screen position is
 * dropped at each enabling.
 */
#include "core/ScreenBlocker.h"

#include "core/LabelLayout.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/ui/RectTransform.h"

void ScreenBlocker::Awake() { rect_ = pm::Handle<pm::RectTransform>::From(node()->GetComponent<pm::RectTransform>()); }

void ScreenBlocker::OnEnable() {
  screen_ = {};  // shown again: its rect may have changed meanwhile
  LabelLayout::Get().Add(this);
}

void ScreenBlocker::OnDisable() {
  // The layout may be gone already, and then there is nothing to leave.
  if (auto* layout = pm::Engine::Get().FindSystem<LabelLayout>()) layout->Remove(this);
}

bool ScreenBlocker::ScreenRect(const CachedScreenRect::Screen& screen, pm::Rect& out) {
  const pm::RectTransform* rt = rect_.get();
  if (!rt) return false;
  out = screen_.Of(*rt, screen);
  return out.width > 0 && out.height > 0;
}
