#pragma once
#include "platform/engine/Component.h"

// The lucky wheel on some maps: the avatar walking onto it ("Luck") opens
// its view; the scene controller's spin buttons turn it.
class LuckRotate : public pm::Component {
 public:
  bool isShowing = false;  // the wheel view is open

  // Opens the wheel view (nothing while it is open).
  virtual void ShowUI() = 0;
  // Closes it.
  virtual void HideUI() = 0;
  // One spin with its prize; false (and nothing spun or won) when no slot
  // can win, so the caller charges nothing.
  virtual bool StartRotate() = 0;
  // The spin in progress, if any, has not ended yet.
  virtual bool IsTurning() const = 0;
};
