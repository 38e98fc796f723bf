/*
 * Works out how many screen pixels a canvas unit takes, and ties a root canvas to its node's
 * RectTransform and to the UI event system. Sizes and conversions go through scaleFactor(), which
 * recomputes only when the screen or a scaling field changes. Enabling claims the RectTransform
 * and registers the canvas; disabling undoes both.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"

namespace pm {

Vector2 Canvas::reference() const {
  const Input& in = Engine::Get().input();
  bool turn = matchOrientation && in.screenWidth() > in.screenHeight();
  return turn ? Vector2(referenceResolution.y, referenceResolution.x) : referenceResolution;
}

float Canvas::scaleFactor() const {
  const Input& in = Engine::Get().input();
  // Holds every input of the result, those of reference() included. The initial width of -1 makes
  // the first call compute.
  ScaleKey key{in.screenWidth(), in.screenHeight(),  referenceResolution,
               screenMatchMode,  matchWidthOrHeight, matchOrientation};
  if (key == scaleKey_) return scale_;
  scaleKey_ = key;
  const Vector2 ref = reference();
  // The floors of 1 keep a zero-sized screen or reference from dividing by zero or reaching
  // log2(0).
  float rw = static_cast<float>(std::max(1, key.w)) / std::max(1.0f, ref.x);
  float rh = static_cast<float>(std::max(1, key.h)) / std::max(1.0f, ref.y);
  switch (screenMatchMode) {
    // A 1920x1080 screen with a 1080x1920 reference has ratios 1.78 and 0.5625; the smaller makes
    // the canvas about 3413x1920 units.
    case ScreenMatchMode::Expand: scale_ = std::min(rw, rh); break;
    case ScreenMatchMode::Shrink: scale_ = std::max(rw, rh); break;
    case ScreenMatchMode::MatchWidthOrHeight:
      // Blending logarithms lets opposite ratios cancel: 2 and 0.5 at a match of 0.5 give 1, where
      // a plain average gives 1.25.
      scale_ = std::exp2(Mathf::LerpUnclamped(std::log2(rw), std::log2(rh), Mathf::Clamp01(matchWidthOrHeight)));
      break;
  }
  return scale_;
}

Vector2 Canvas::size() const {
  const Input& in = Engine::Get().input();
  return Vector2(static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())) / scaleFactor();
}

bool Canvas::isRootCanvas() const {
  for (const Node* p = node()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::Of(const Node* n) {
  Canvas* found = nullptr;
  // Doesn't stop at the first hit: the last one found is the outermost.
  for (; n; n = n->parent())
    if (auto* c = n->GetComponent<Canvas>()) found = c;
  return found;
}

Canvas* Canvas::Get() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  auto* sys = e->FindSystem<UIEventSystem>();
  return sys ? sys->MainCanvas() : nullptr;
}

void Canvas::Awake() {
  if (!node()->GetComponent<RectTransform>()) node()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  if (!isRootCanvas()) return;
  // While this is set and the canvas is active, the RectTransform reports the canvas's rect
  // instead of laying itself out.
  if (auto* rt = node()->GetComponent<RectTransform>()) rt->drivenBy_ = Handle<Canvas>::From(this);
  Engine::Get().GetSystem<UIEventSystem>().AddCanvas(this);
}

void Canvas::OnDisable() {
  // Lets go only of its own claim, never one held by another canvas.
  if (auto* rt = node()->GetComponent<RectTransform>(); rt && rt->drivenBy_.get() == this) rt->drivenBy_.reset();
  if (auto* sys = Engine::Get().FindSystem<UIEventSystem>()) sys->RemoveCanvas(this);
}

void Canvas::Deserialize(PrefabReader& r) {
  r.Get("referenceResolution", referenceResolution);
  r.GetEnum("screenMatchMode", screenMatchMode, {"MatchWidthOrHeight", "Expand", "Shrink"});
  r.Get("matchWidthOrHeight", matchWidthOrHeight);
  r.Get("sortingOrder", sortingOrder);
  r.Get("matchOrientation", matchOrientation);
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
    r.Error("referenceResolution must be positive");
    referenceResolution = {1080, 1920};
  }
}

}  // namespace pm
