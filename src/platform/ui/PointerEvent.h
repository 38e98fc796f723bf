#pragma once
#include "platform/engine/Math.h"

namespace pm {

class Node;

// What a pointer event handler receives. Positions are screen pixels with
// the origin at the bottom left.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position{0, 0};
  Vector2 pressPosition{0, 0};
  Vector2 delta{0, 0};  // movement since the previous event
  bool dragging = false;
  Node* pointerPress = nullptr;  // node that received the down
  Node* pointerDrag = nullptr;   // node that received begin drag
};

// Implemented by components that react to pointer events; the UI event
// system calls the node hit by the pointer (or its nearest ancestor that has one).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerEnter(PointerEventData&) {}
  virtual void OnPointerExit(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
};

}  // namespace pm
