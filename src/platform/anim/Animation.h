#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/ClipPlayback.h"
#include "platform/engine/Component.h"

namespace pm {

// The legacy animation component: plays named clips (anim/<name>.json) on
// its node, one at a time. A clip that does not loop stops at its end,
// after raising the events it has there (the truck's "Lorry_open" ends with
// one). Advanced after Update by deltaTime × speed.
class Animation : public Component {
 public:
  std::vector<std::string> clips;  // names this component plays (checked at load)
  std::string clip;                // the default clip
  bool playAutomatically = false;
  float speed = 1.0f;

  // Starts `name` from its beginning; false (and an error) when it cannot be loaded.
  bool Play(const std::string& name);
  bool Play() { return Play(clip); }
  void Stop();
  bool isPlaying() const { return playback_.playing() && !playback_.finished(); }
  bool IsPlaying(const std::string& name) const { return isPlaying() && playing_ == name; }
  // Name of the clip playing; "" when none is.
  const std::string& playing() const;

  void Advance(float dt);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Deserialize(PrefabReader& r) override;
  // It poses its node's subtree; what its events reach is judged on its own.
  bool onlyDraws() const override { return true; }

 private:
  std::string playing_;
  ClipPlayback playback_;
};

}  // namespace pm
