/*
 * Draws the test store's purchase sheet or its waiting bar, and turns the buttons into calls on
 * the store. Attach links panel and store and hooks onChange to Refresh, which redraws from the
 * store's state; the buttons change no label themselves. Presses before Attach do nothing, since
 * no store is set yet.
 */
#include "publisher/TestStoreSheet.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSingleton.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/services/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "publisher/StandInPanel.h"

namespace {
void Say(const pm::Handle<pm::Text>& label, const std::string& text) {
  if (pm::Text* t = label.get(); t && t->text != text) t->text = text;
}
void Show(const pm::Handle<pm::Node>& n, bool on) {
  if (pm::Node* node = n.get(); node && node->activeSelf() != on) node->SetActive(on);
}
// Keeps what follows the last dot: "a.b.coins" gives "coins". With no dot, rfind returns npos, and
// npos + 1 wraps to 0, so the whole id comes back.
std::string ShortName(const std::string& id) { return id.substr(id.rfind('.') + 1); }
}  // namespace

void TestStoreSheet::Attach(pm::StandInStore& store) {
  TestStoreSheet* panel = StandInPanel<TestStoreSheet>(kPrefab, "TestStoreHolder");
  if (!panel) {
    pm::Log::Error("TestStoreSheet: \"", kPrefab, "\" cannot be built; the test store's sheet is answered unseen");
    return;
  }
  panel->store_ = &store;
  store.onChange = [me = pm::Handle<TestStoreSheet>::From(panel)] {
    if (TestStoreSheet* p = me.get()) p->Refresh();
  };
  panel->Refresh();
}

void TestStoreSheet::Awake() {
  if (!pm::EngineSingleton<TestStoreSheet>::Get()) pm::EngineSingleton<TestStoreSheet>::Set(this);
  auto me = pm::Handle<TestStoreSheet>::From(this);
  // The actions capture nothing, so each converts to a plain function pointer, and the click
  // handler carries only that and the handle. The store is read at the click, not here, as Attach
  // sets it once the panel exists.
  auto bind = [me](const pm::Handle<pm::Button>& b, bool (*act)(pm::StandInStore&)) {
    if (pm::Button* button = b.get())
      button->onClick.Add([me, act] {
        if (TestStoreSheet* p = me.get(); p && p->store_) act(*p->store_);
      });
  };
  bind(approveBtn, [](pm::StandInStore& s) { return s.Approve(); });
  bind(declineBtn, [](pm::StandInStore& s) { return s.Decline(); });
  bind(pendingBtn, [](pm::StandInStore& s) { return s.Pending(); });
  bind(completeBtn, [](pm::StandInStore& s) { return s.Complete(true); });
  bind(failBtn, [](pm::StandInStore& s) { return s.Complete(false); });
}

void TestStoreSheet::Refresh() {
  // The conditional yields a temporary optional, which the reference keeps alive to the end of the
  // method.
  const auto& up = store_ ? store_->sheet() : std::nullopt;
  size_t waiting = store_ ? store_->deferred.size() : 0;
  Show(sheet, up.has_value());
  Show(pendingBar, !up && waiting > 0);
  if (up) {
    Say(productLab, up->title);
    Say(priceLab, up->priceText + " (nothing is charged)");
  }
  // A count above 0 implies a store and a non-empty list, so front() is valid here.
  if (waiting > 0)
    Say(pendingLab, std::to_string(waiting) + (waiting == 1 ? " purchase waits" : " purchases wait") +
                        " for approval: " + ShortName(store_->deferred.front()));
}

void TestStoreSheet::Deserialize(pm::PrefabReader& r) {
  r.NodeRef("sheet", sheet);
  r.NodeRef("pendingBar", pendingBar);
  r.Ref("productLab", productLab);
  r.Ref("priceLab", priceLab);
  r.Ref("pendingLab", pendingLab);
  r.Ref("approveBtn", approveBtn);
  r.Ref("declineBtn", declineBtn);
  r.Ref("pendingBtn", pendingBtn);
  r.Ref("completeBtn", completeBtn);
  r.Ref("failBtn", failBtn);
}
