#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Node;
}

// The HUD's menu button: the buttons a player seldom needs (store, no ads,
// skins, settings, other games) fold into `list`, which the button opens
// and closes. The list shows its buttons that are shown, one under the
// other, and closes again when one of them is pressed or the joystick is
// touched. Scripts and tools reach a folded button through Holds and Open.
class HudMenu : public pm::Component {
 public:
  pm::Handle<pm::Node> list;  // the folded buttons' parent
  float rowStep = 144;        // canvas units from one button to the next
  float padding = 12;         // above the first button and below the last

  bool IsOpen() const;
  void Open();
  void Close();
  void Toggle();
  // Whether `n` is one of the folded buttons (or inside one).
  bool Holds(const pm::Node& n) const;

  void Awake() override;
  void LateUpdate() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  // The shown buttons one under the other, the list's height around them.
  void Arrange();
};
