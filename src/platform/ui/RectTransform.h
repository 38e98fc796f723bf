#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/ui/Rect.h"

namespace pm {

class Canvas;
class CameraProjection;

// The layout of one UI node, in canvas units, relative to its parent's rect.
//
//   anchor box   = parent rect lerped by anchorMin .. anchorMax
//   rect size    = anchor box size + sizeDelta
//   pivot point  = anchor box lerped by pivot, + anchoredPosition
//
// The node's local position is kept at the pivot point (in the parent's
// local space, whose origin is the parent's pivot), so node tweens and
// scales act on UI nodes as expected and draw order is the hierarchy's.
// Moving the node itself (tweens, SetLocalPosition) is taken over as a new
// anchoredPosition the next time this component is read; a change of the
// parent's size (e.g. a new screen size) moves the node to keep its
// anchoredPosition. Read positions through this component, not the node.
//
// A newly added RectTransform places its node at its anchoredPosition
// (0, 0 unless set), whatever the node's position was.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  // The node's local position after layout (the pivot point in the parent's space).
  Vector3 localPosition() const;

  // This node's rectangle in its own local space (origin at the pivot).
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  // Sets sizeDelta so that rect() has this size under the current anchors.
  void SetSize(Vector2 size);

  // The four corners in canvas units (bottom-left, top-left, top-right,
  // bottom-right), through the node's scale and rotation and its ancestors'.
  void GetCanvasCorners(Vector2 out[4]) const;
  // Bounding box of the corners in canvas units / in screen pixels.
  Rect GetCanvasRect() const;
  Rect GetScreenRect() const;
  Vector2 GetScreenCenter() const { return GetScreenRect().center(); }
  // Maps this node's local space to canvas space.
  Matrix4 LocalToCanvas() const;
  // The point of this rect's local space (origin at the pivot) under a
  // screen point; false outside any canvas.
  bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screen) const;
  // The same test for a point already in canvas units (raycasts convert once).
  bool ContainsCanvasPoint(Vector2 canvasPoint) const;
  // Moves the node so its pivot sits under a screen point (labels over world objects).
  void SetScreenPosition(Vector2 screen);

  // Puts the node where its layout says (readers do this themselves; the
  // event system calls it for every rect when the screen size changes).
  void ApplyLayout() const { Sync(); }

  // The root canvas this node is drawn on; null outside any canvas.
  Canvas* canvas() const;

  // Screen pixels of a world point seen through `camera`.
  static Vector2 WorldToScreenPoint(const CameraProjection& camera, const Vector3& world);

  void Awake() override;
  void Deserialize(PrefabReader& r) override;

 private:
  friend class Canvas;
  // The parent's RectTransform, remembered while the parent stays the same.
  RectTransform* ParentRectTransform() const;
  // Rect of the parent in the parent's local space (empty at the origin when
  // the parent has no RectTransform).
  Rect ParentRect() const;
  // Pivot point for anchoredPosition (0, 0), in the parent's local space.
  Vector2 AnchorReference() const;
  Canvas* OwnRootCanvas() const;
  // Takes over outside moves of the node, then places it (see above).
  void Sync() const;
  // Sync with the anchor point already known.
  void SyncAt(Vector2 ref) const;
  void SyncChain() const;
  // Canvas space to the local space of `parent` (this node's parent).
  const Matrix4& CanvasToParent(const Node& parent) const;

  Handle<Canvas> drivenBy_;  // set by a root Canvas on this node
  mutable Handle<RectTransform> parentRt_;
  mutable const Node* parentRtOf_ = nullptr;
  mutable uint64_t parentRtNoneAt_ = 0;  // the parent's lastAttachment() when none was found
  mutable bool parentRtNone_ = false;
  mutable Handle<Canvas> canvas_;
  mutable Vector2 anchoredPosition_{0, 0};
  mutable Vector2 applied_{0, 0};
  mutable bool appliedValid_ = false;
  mutable Matrix4 toParent_{1.0f};
  mutable const Node* toParentOf_ = nullptr;
  mutable uint32_t toParentVersion_ = 0;
};

}  // namespace pm
