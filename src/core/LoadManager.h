#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Image;
}

// The loading scene's controller: waits a second, then opens the game scene.
// Its `progress` image (prefabs/ui/LoadingScreen: "Bar/Fill") fills over the
// wait.
class LoadManager : public pm::Component {
 public:
  static constexpr float kWaitSeconds = 1.0f;
  pm::Handle<pm::Image> progress;

  void Start() override;
  void Deserialize(pm::PrefabReader& r) override;
};
