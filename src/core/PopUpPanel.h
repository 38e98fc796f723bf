#pragma once
#include <vector>
#include "platform/engine/Component.h"

#include "platform/engine/Handle.h"

namespace pm {
class CanvasGroup;
class LandscapeRect;
class Node;
}  // namespace pm

// The open and close of every pop-up panel of the HUD: it opens by fading
// its background in while the content pops to 1.1 and settles at 1, and
// closes by fading and shrinking away before it deactivates. A panel's
// background covers the screen and takes the touches behind it (the
// joystick's among them) while it is open. On a screen wider than tall the
// nodes with a LandscapeRect take their sideways rects; what still does not
// fit opens shrunk.
class PopUpPanel : public pm::Component {
 public:
  static constexpr float kFadeTime = 0.2f;
  static constexpr float kPopScale = 1.1f;
  static constexpr float kSettleTime = 0.1f;
  // A panel larger than the screen (a phone held sideways) opens shrunk to
  // fit with this much of the screen around it.
  static constexpr float kFitShare = 0.94f;

  pm::Handle<pm::Node> allUI;      // the content that scales
  pm::Handle<pm::CanvasGroup> bg;  // the background that fades
  pm::Handle<pm::Node> closeBtn;   // the close button, when the panel has one

  bool isOpen() const;

  // Activates the panel and plays the opening.
  virtual void ShowUI();
  // The content's size for this screen: 1, or less when it would not fit.
  float FitScale() const;
  // Lays the content out for the screen's shape (upright or sideways).
  void Arrange();
  // Deactivates the panel at once.
  virtual void HideUI();
  // The close button: button sound, then fade and shrink for kFadeTime s, then HideUI.
  virtual void CloseMe();

  void Awake() override;
  // A screen turned while the panel is open lays it out again.
  void Update() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  std::vector<pm::Handle<pm::LandscapeRect>> sideways_;  // found once, on the first opening
  bool found_ = false;
  int arranged_ = -1;  // 1 sideways, 0 upright, -1 not yet
};
