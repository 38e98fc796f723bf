#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Rect.h"

namespace pm {

enum class ScreenMatchMode {
  // Scale by a logarithmic blend of the width and height ratios
  // (matchWidthOrHeight 0: width only, 1: height only).
  MatchWidthOrHeight,
  // The whole reference rectangle always fits; the canvas grows on one axis.
  Expand,
  // The canvas never exceeds the reference rectangle; it shrinks on one axis.
  Shrink,
};

// A screen-space canvas: the root of a UI tree. Canvas space has its origin
// at the screen's bottom-left corner and is measured in canvas units; one
// unit is scaleFactor() screen pixels. The default Expand mode keeps the
// portrait 1080x1920 reference layout fully on screen at every aspect ratio
// (landscape windows get a wider canvas instead of a cropped one).
//
// The canvas node's own RectTransform (added if missing) always covers the
// whole canvas: rect (0, 0, size) with its pivot at the bottom-left corner.
// Canvases nested under another canvas are plain RectTransforms.
class Canvas : public Component {
 public:
  Vector2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0.5f;
  // The reference turns with the screen: on a screen wider than tall its
  // sides swap (a portrait 1080x1920 layout is matched as 1920x1080), so a
  // phone held sideways shows the HUD at the size it has upright.
  bool matchOrientation = false;
  // Root canvases draw (and take pointers) in ascending order; equal orders
  // keep the order they were enabled in.
  int sortingOrder = 0;

  // Screen pixels per canvas unit for the current screen size.
  float scaleFactor() const;
  // Canvas size in canvas units (the screen divided by scaleFactor()).
  Vector2 size() const;
  Rect rect() const { return {0, 0, size().x, size().y}; }
  // The reference size in use (referenceResolution, turned with the screen
  // when matchOrientation is set).
  Vector2 reference() const;
  Vector2 ScreenToCanvas(Vector2 screenPixels) const { return screenPixels / scaleFactor(); }
  Vector2 CanvasToScreen(Vector2 canvasUnits) const { return canvasUnits * scaleFactor(); }
  // True when no ancestor holds a Canvas.
  bool isRootCanvas() const;

  // The root canvas of the active scene (else of any scene), from the UI
  // event system's list of enabled canvases; null when there is none.
  static Canvas* Get();
  // The root canvas above `n` (itself included); null outside any canvas.
  static Canvas* Of(const Node* n);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Deserialize(PrefabReader& r) override;

 private:
  // Layout asks for the scale many times per event: keep the last answer
  // with what it was computed from.
  struct ScaleKey {
    int w = -1, h = -1;
    Vector2 ref{0, 0};
    ScreenMatchMode mode = ScreenMatchMode::Expand;
    float match = -1;
    bool turn = false;
    bool operator==(const ScaleKey&) const = default;
  };
  mutable ScaleKey scaleKey_;
  mutable float scale_ = 1.0f;
};

}  // namespace pm
