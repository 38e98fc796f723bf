/*
 * Gives an object one shared pointer relay: repeated calls return the same component.
 */
#include "core/Event_OnVessaEvent.h"

#include "platform/engine/Node.h"

Event_OnVessaEvent* Event_OnVessaEvent::Add(pm::Node* obj) {
  if (!obj) return nullptr;
  if (auto* e = obj->GetComponent<Event_OnVessaEvent>()) return e;
  return obj->AddComponent<Event_OnVessaEvent>();
}
