/*
 * Shows a message, drifts it upwards and removes it when its life is over. SetUIState starts both
 * the move and the delayed removal, so each call on the same toast starts another pair.
 */
#include "core/ToastUI.h"

#include "core/ExtendFun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Text.h"

void ToastUI::Awake() {
  if (!tips) tips = pm::Handle<pm::Text>::From(node()->GetComponentInChildren<pm::Text>(true));
}

void ToastUI::SetUIState(const std::string& msg) {
  if (auto* t = tips.get()) t->text = msg;
  pm::Log::Info("msg:", msg);
  // Drifting up keeps toasts shown one after another apart.
  pm::DOLocalMove(node(), node()->localPosition() + pm::Vector3(0, 160, 0), kLife).SetEase(pm::Ease::Linear);
  // The handle, unlike a plain pointer, lets the callback notice that the toast has already been
  // destroyed.
  ExtendFun::DelayDoSecond(this, kLife, [n = node()->handle()] {
    if (pm::Node* toast = n.get()) pm::Destroy(toast);
  });
}

void ToastUI::Deserialize(pm::PrefabReader& r) { r.Ref("tips", tips); }
