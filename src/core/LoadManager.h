#pragma once
#include "platform/engine/Component.h"

// The loading scene's controller: waits a second, then opens the game scene.
class LoadManager : public pm::Component {
 public:
  static constexpr float kWaitSeconds = 1.0f;
  void Start() override;
};
