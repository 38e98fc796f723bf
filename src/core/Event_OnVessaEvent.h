/*
 * Turns the engine's virtual pointer callbacks into delegates, so a component can react to input
 * on another object without being a PointerHandler itself. Each override passes its event by
 * reference to the matching list, so all handlers of an event work on the same data.
 */
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/ui/PointerEvent.h"

namespace pm {
class Node;
}

// Relays the pointer events its object receives to callback lists that other
// components add their handlers to.
class Event_OnVessaEvent : public pm::Component, public pm::PointerHandler {
 public:
  using Callbacks = pm::Delegate<pm::PointerEventData&>;
  Callbacks OnPointerDownEvent;
  // Fed by OnPointerUp, as OnPointerEventExitEvent is by OnPointerExit.
  Callbacks OnPointerEventUpEvent;
  Callbacks OnPointerEnterEvent;
  Callbacks OnPointerEventExitEvent;
  Callbacks OnBeginDragEvent;
  Callbacks OnPointerClickEvent;
  Callbacks OnDragEvent;
  Callbacks OnEndDragEvent;

  // The relay of `obj`, adding one when it has none.
  static Event_OnVessaEvent* Add(pm::Node* obj);

  void OnPointerDown(pm::PointerEventData& e) override { Relay(OnPointerDownEvent, e); }
  void OnPointerUp(pm::PointerEventData& e) override { Relay(OnPointerEventUpEvent, e); }
  void OnPointerEnter(pm::PointerEventData& e) override { Relay(OnPointerEnterEvent, e); }
  void OnPointerExit(pm::PointerEventData& e) override { Relay(OnPointerEventExitEvent, e); }
  void OnPointerClick(pm::PointerEventData& e) override { Relay(OnPointerClickEvent, e); }
  void OnBeginDrag(pm::PointerEventData& e) override { Relay(OnBeginDragEvent, e); }
  void OnDrag(pm::PointerEventData& e) override { Relay(OnDragEvent, e); }
  void OnEndDrag(pm::PointerEventData& e) override { Relay(OnEndDragEvent, e); }

 private:
  // An event without handlers ends here; the delegate is not invoked.
  static void Relay(Callbacks& list, pm::PointerEventData& e) {
    if (!list.empty()) list.Invoke(e);
  }
};
