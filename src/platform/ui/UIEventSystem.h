#pragma once
#include <array>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Input.h"
#include "platform/engine/System.h"
#include "platform/ui/PointerEvent.h"

namespace pm {

class Canvas;
class Graphic;
class InputField;
class Node;

// Routes the engine's pointer samples to the UI, once per frame before
// Update (one per engine: Engine::GetSystem<UIEventSystem>(); canvases make
// it when they are enabled).
//
// For each sample, in order, the pointer position (Input::mousePosition) is
// set first. A down raycasts for the topmost target: the last-drawn enabled
// Graphic with raycastTarget whose rect holds the point, on a node active in
// the hierarchy, not under a CanvasGroup that lets raycasts through; root
// canvases with a higher sortingOrder are on top. The raycast goes through
// the list of enabled graphics, not the scene. Then:
//   down   enter, then down, to the nearest handlers above the target; the
//          node that took the down (else the nearest click handler) is the
//          press; the nearest drag handler is the drag target.
//   move   once the pointer is dragThreshold pixels from the press point:
//          begin drag on the drag target, raised at the press point (where
//          the drag began, so handlers that read the pointer see that
//          point), then, in the same sample and on every later move, drag
//          at the current point with the delta since the previous sample.
//          If the press and the drag target differ, the press gets its up
//          at that moment. A drag cancels the click.
//   up     up to the press; click to it when the release is over the same
//          click handler and no drag began; end drag to the drag target;
//          exit to the node that got the enter.
// Events are sent to every enabled handler on the chosen node that takes
// that kind (PointerHandler::HandledPointerEvents).
class UIEventSystem : public System {
 public:
  static constexpr int kMaxPointers = 10;
  // Screen pixels the pointer must travel from the press point before a drag begins.
  float dragThreshold = 10.0f;

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  // Enabled root canvases in draw order (ascending sortingOrder).
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  // The first root canvas of the active scene, else the first of any.
  Canvas* MainCanvas() const;

  // Enabled graphics (Graphic adds and removes itself).
  void AddGraphic(Graphic* g);
  void RemoveGraphic(Graphic* g);
  size_t graphicCount() const { return graphics_.size(); }

  // The topmost raycast target under a screen point, or null.
  Node* Raycast(Vector2 screen) const;

  InputField* focusedField() const { return focused_.get(); }
  void SetFocus(InputField* f);

  // The state of a pointer that is down (null when it is up).
  const PointerEventData* PressedPointer(int id) const;

  // Handles one sample now (BeforeUpdate does this for queued samples).
  void Process(const PointerSample& s);

  void BeforeUpdate() override;
  int Order() const override { return -100; }

 private:
  struct Pointer {
    bool down = false;
    int id = 0;
    PointerEventData data;
    Handle<Node> current, rawPress, press, drag, entered;
  };
  Pointer* Slot(int id, bool create);
  void Refresh(Pointer& p) const;
  void Press(Pointer& p, Vector2 pos);
  void MoveTo(Pointer& p, Vector2 pos);
  void Release(Pointer& p, Vector2 pos);
  void RelayoutIfScreenChanged();
  int CanvasRank(const Canvas* c) const;

  std::vector<Canvas*> canvases_;
  std::vector<Graphic*> graphics_;
  std::array<Pointer, kMaxPointers> pointers_{};
  std::vector<PointerSample> work_;
  Handle<InputField> focused_;
  int screenW_ = -1, screenH_ = -1;
};

}  // namespace pm
