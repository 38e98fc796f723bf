#pragma once
#include "platform/engine/Component.h"

// The lucky wheel object on some maps ("Luck").
class LuckRotate : public pm::Component {
 public:
  // Opens the wheel panel.
  virtual void ShowUI() = 0;
};
