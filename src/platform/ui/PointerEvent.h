#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

namespace pm {

class Node;

// What a pointer event handler receives. Positions are screen pixels with
// the origin at the bottom left.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position{0, 0};
  Vector2 pressPosition{0, 0};
  Vector2 delta{0, 0};  // movement since the previous event of this pointer
  bool dragging = false;
  bool eligibleForClick = false;
  Node* pointerCurrentRaycast = nullptr;  // topmost raycast target under the pointer (may be null)
  Node* rawPointerPress = nullptr;        // raycast target hit by the down
  Node* pointerPress = nullptr;           // node that received the down (or would receive the click)
  Node* pointerDrag = nullptr;            // node that receives begin drag / drag / end drag
};

// Bits of PointerHandler::HandledPointerEvents.
namespace PointerEvents {
constexpr uint32_t Down = 1u << 0;
constexpr uint32_t Up = 1u << 1;
constexpr uint32_t Enter = 1u << 2;
constexpr uint32_t Exit = 1u << 3;
constexpr uint32_t Click = 1u << 4;
constexpr uint32_t BeginDrag = 1u << 5;
constexpr uint32_t Drag = 1u << 6;
constexpr uint32_t EndDrag = 1u << 7;
constexpr uint32_t AnyDrag = BeginDrag | Drag | EndDrag;
constexpr uint32_t All = 0xffu;
}  // namespace PointerEvents

// Implemented by components that react to pointer events. The UI event
// system sends each kind of event to the nearest node, from the hit raycast
// target up through its ancestors, that has a handler for that kind, and to
// every handler of that kind on that node. A handler names the kinds it
// takes so that, say, a button lets drags pass to a panel behind it.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual uint32_t HandledPointerEvents() const { return PointerEvents::All; }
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
