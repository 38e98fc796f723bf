#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace pm {

// Synthesises every sound recipe of a folder (AudioClips), one a frame, so
// a loading screen hides the work and the next scene finds its clips ready.
// Prefab form: {"type": "ClipPreloader", "folder": "audio"}.
class ClipPreloader : public Component {
 public:
  std::string folder = "audio";

  void Start() override;
  void Update() override;
  void Deserialize(PrefabReader& r) override;
  // Recipes still to synthesise.
  size_t pending() const { return paths_.size() - next_; }

 private:
  std::vector<std::string> paths_;
  size_t next_ = 0;
};

}  // namespace pm
