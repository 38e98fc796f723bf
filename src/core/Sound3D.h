#pragma once
#include "platform/audio/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// A looping ambient sound that fades with the avatar's distance.
class Sound3D : public pm::Component {
 public:
  pm::Handle<pm::AudioSource> source;
  float disMax = 10;

  // 0 with music off or no avatar; else 1 - distance / disMax, clamped.
  float VolumeNow() const;
  void Awake() override;
  void FixedUpdate() override;
  void Deserialize(pm::PrefabReader& r) override;
};
