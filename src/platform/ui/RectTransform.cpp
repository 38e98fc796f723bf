#include "platform/ui/RectTransform.h"

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/CameraProjection.h"
#include "platform/ui/Canvas.h"

namespace pm {

Canvas* RectTransform::OwnRootCanvas() const {
  Canvas* c = drivenBy_.get();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

RectTransform* RectTransform::ParentRectTransform() const {
  const Node* p = node()->parent();
  if (!p) return nullptr;
  if (p == parentRtOf_) {
    if (RectTransform* r = parentRt_.get()) return r;
    // Labels under world-space holders ask every frame: the answer "none"
    // holds until the parent gets another component.
    if (parentRtNone_ && p->lastAttachment() == parentRtNoneAt_) return nullptr;
  }
  RectTransform* r = p->GetComponent<RectTransform>();
  parentRt_ = Handle<RectTransform>::From(r);
  parentRtOf_ = p;
  parentRtNone_ = !r;
  parentRtNoneAt_ = p->lastAttachment();
  return r;
}

Rect RectTransform::ParentRect() const {
  if (RectTransform* prt = ParentRectTransform()) return prt->rect();
  return {};
}

Vector2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  Vector2 a = anchorMin + (anchorMax - anchorMin) * pivot;
  return pr.min() + pr.size() * a;
}

Rect RectTransform::rect() const {
  if (Canvas* c = OwnRootCanvas()) return c->rect();
  Vector2 size = ParentRect().size() * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSize(Vector2 size) { sizeDelta = size - ParentRect().size() * (anchorMax - anchorMin); }

void RectTransform::Sync() const {
  if (OwnRootCanvas()) return;  // the canvas node is not laid out
  SyncAt(AnchorReference());
}

void RectTransform::SyncAt(Vector2 ref) const {
  Node* n = node();
  Vector3 lp = n->localPosition();
  Vector2 cur(lp.x, lp.y);
  if (appliedValid_ && cur != applied_) anchoredPosition_ = cur - ref;
  Vector2 want = ref + anchoredPosition_;
  // After a take-over `want` may differ from `cur` by rounding; writing it
  // once makes the two agree, so this stays stable.
  if (!appliedValid_ || want != cur) n->SetLocalPosition({want.x, want.y, lp.z});
  applied_ = want;
  appliedValid_ = true;
}

void RectTransform::SyncChain() const {
  // Ancestors first: each one's place depends only on its own parent's size,
  // but its world matrix is what the caller will read.
  if (RectTransform* prt = ParentRectTransform()) prt->SyncChain();
  Sync();
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  Sync();
  anchoredPosition_ = p;
  Sync();
}

Vector3 RectTransform::localPosition() const {
  Sync();
  return node()->localPosition();
}

Canvas* RectTransform::canvas() const {
  if (Canvas* c = canvas_.get()) {
    // Still above us (nodes are rarely moved between canvases).
    for (const Node* n = node(); n; n = n->parent())
      if (n == c->node()) return c;
  }
  Canvas* c = Canvas::Of(node());
  canvas_ = Handle<Canvas>::From(c);
  return c;
}

Matrix4 RectTransform::LocalToCanvas() const {
  SyncChain();
  Matrix4 m = node()->localToWorld();
  if (Canvas* c = canvas()) {
    const Matrix4& cm = c->node()->localToWorld();
    if (cm != Matrix4(1.0f)) m = glm::inverse(cm) * m;
  }
  return m;
}

void RectTransform::GetCanvasCorners(Vector2 out[4]) const {
  Rect r = rect();
  Matrix4 m = LocalToCanvas();
  const Vector2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) {
    Vector4 p = m * Vector4(local[i], 0.0f, 1.0f);
    out[i] = {p.x, p.y};
  }
}

Rect RectTransform::GetCanvasRect() const {
  Vector2 c[4];
  GetCanvasCorners(c);
  Vector2 mn = c[0], mx = c[0];
  for (int i = 1; i < 4; ++i) {
    mn = glm::min(mn, c[i]);
    mx = glm::max(mx, c[i]);
  }
  return Rect::MinMax(mn, mx);
}

Rect RectTransform::GetScreenRect() const {
  Rect r = GetCanvasRect();
  Canvas* c = canvas();
  float s = c ? c->scaleFactor() : 1.0f;
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
  Canvas* c = canvas();
  if (!c) return false;
  Vector2 cp = c->ScreenToCanvas(screen);
  Matrix4 inv = glm::inverse(LocalToCanvas());
  Vector4 p = inv * Vector4(cp, 0.0f, 1.0f);
  local = {p.x, p.y};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Canvas* c = canvas();
  return c && ContainsCanvasPoint(c->ScreenToCanvas(screen));
}

bool RectTransform::ContainsCanvasPoint(Vector2 canvasPoint) const {
  Matrix4 m = LocalToCanvas();
  // UI transforms are affine in x-y: invert the 2x2 part and the offset.
  float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return false;  // scaled to nothing
  Vector2 q = canvasPoint - Vector2(m[3][0], m[3][1]);
  Vector2 local{(d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det};
  return rect().Contains(local);
}

const Matrix4& RectTransform::CanvasToParent(const Node& parent) const {
  // Into the parent's space: the canvas point through the parent's inverse.
  // Labels are placed every frame under a parent that rarely moves, so the
  // inverse is kept while the parent's world transform (which follows its
  // ancestors', the canvas's among them) stays the same.
  RectTransform* prt = ParentRectTransform();
  if (prt) prt->SyncChain();
  if (&parent != toParentOf_ || parent.transformVersion() != toParentVersion_) {
    toParent_ = glm::inverse(prt ? prt->LocalToCanvas() : parent.localToWorld());
    toParentOf_ = &parent;
    toParentVersion_ = parent.transformVersion();
  }
  return toParent_;
}

void RectTransform::SetScreenPosition(Vector2 screen) {
  Canvas* c = canvas();
  if (!c) return;
  Node* p = node()->parent();
  Vector2 target = c->ScreenToCanvas(screen);
  if (p && p != c->node()) {
    Vector4 q = CanvasToParent(*p) * Vector4(target, 0.0f, 1.0f);
    target = {q.x, q.y};
  }
  // The anchor point is the same before and after: only this node moves.
  bool laidOut = !OwnRootCanvas();
  Vector2 ref = AnchorReference();
  if (laidOut) SyncAt(ref);
  anchoredPosition_ = target - ref;
  if (laidOut) SyncAt(ref);
}

Vector2 RectTransform::WorldToScreenPoint(const CameraProjection& camera, const Vector3& world) {
  Vector3 s = camera.WorldToScreenPoint(world);
  return {s.x, s.y};
}

void RectTransform::Awake() { Sync(); }

void RectTransform::Deserialize(PrefabReader& r) {
  r.Get("anchorMin", anchorMin);
  r.Get("anchorMax", anchorMax);
  r.Get("pivot", pivot);
  r.Get("sizeDelta", sizeDelta);
  if (r.Get("anchoredPosition", anchoredPosition_)) appliedValid_ = false;
}

}  // namespace pm
