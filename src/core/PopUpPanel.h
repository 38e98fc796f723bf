#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Button;
class CanvasGroup;
class Node;
}  // namespace pm

// The open and close of every pop-up panel of the HUD: it opens by fading
// its background in while the content pops to 1.1 and settles at 1, and
// closes by fading and shrinking away before it deactivates.
class PopUpPanel : public pm::Component {
 public:
  static constexpr float kFadeTime = 0.2f;
  static constexpr float kPopScale = 1.1f;
  static constexpr float kSettleTime = 0.1f;

  pm::Handle<pm::Node> allUI;       // the content that scales
  pm::Handle<pm::CanvasGroup> bg;   // the background that fades
  pm::Handle<pm::Button> closeBtn;  // optional: closes the panel (CloseMe)

  // Activates the panel and plays the opening.
  virtual void ShowUI();
  // Deactivates the panel at once.
  virtual void HideUI();
  // The close button: button sound, then fade and shrink for kFadeTime s, then HideUI.
  virtual void CloseMe();

  void Awake() override;
  void Deserialize(pm::PrefabReader& r) override;

 protected:
  // Binds `button` to `handler` on this panel (nothing when either is missing).
  template <class P>
  static void Bind(const pm::Handle<pm::Button>& button, P* panel, void (P::*handler)());
  static void BindFn(const pm::Handle<pm::Button>& button, std::function<void()> fn);
};

template <class P>
void PopUpPanel::Bind(const pm::Handle<pm::Button>& button, P* panel, void (P::*handler)()) {
  BindFn(button, [me = pm::Handle<P>::From(panel), handler] {
    if (P* p = me.get()) (p->*handler)();
  });
}
