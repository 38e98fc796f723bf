#pragma once
#include "platform/engine/Component.h"

// Runs the game scene's first start-up steps (the advert timers, then the
// game state's start-up) where the scene controller will run them, until the
// scene controller exists and takes them over.
class GameSceneStartUp : public pm::Component {
 public:
  void Awake() override;
};
