#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Button;
class Node;
class StandInStore;
class Text;
}  // namespace pm

// The test store's face, drawn by the game over everything on the kept
// scene: the confirmation sheet of a purchase (clearly marked as the test
// store: product, price, and approve / decline / pending), and while no
// sheet is up a bar for the purchases waiting for approval (approve or
// decline the oldest). The sheet takes every touch while it is up.
class TestStoreSheet : public pm::Component {
 public:
  static constexpr const char* kPrefab = "prefabs/ui/TestStoreSheet";
  pm::Handle<pm::Node> sheet, pendingBar;
  pm::Handle<pm::Text> productLab, priceLab, pendingLab;
  pm::Handle<pm::Button> approveBtn, declineBtn, pendingBtn, completeBtn, failBtn;

  // Puts the sheet on the kept scene of the current engine (once) and makes it follow `store`.
  static void Attach(pm::StandInStore& store);

  void Awake() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  void Refresh();
  pm::StandInStore* store_ = nullptr;
};
