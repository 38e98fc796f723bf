/*
 * Looks up the node's animator at start and forwards pointer down and up to it as triggers; with
 * no animator, both do nothing.
 */
#include "core/UI_anim_Bt.h"

#include "platform/engine/Node.h"

void UI_anim_Bt::Start() {
  if (auto* a = node()->GetComponent<pm::Animator>()) anim = pm::Handle<pm::Animator>::From(a);
}

void UI_anim_Bt::OnPointerDown(pm::PointerEventData&) {
  if (auto* a = anim.get()) a->SetTrigger("Pressed");
}

void UI_anim_Bt::OnPointerUp(pm::PointerEventData&) {
  if (auto* a = anim.get()) a->SetTrigger("Normal");
}
