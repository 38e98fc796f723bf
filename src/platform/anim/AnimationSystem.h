#pragma once
#include <cstddef>
#include <vector>

#include "platform/engine/System.h"

namespace pm {

class Animator;
class Animation;

// Advances every enabled Animator and Animation once per frame, after
// Update, scheduled actions and tweens (so LateUpdate sees the pose).
// One per engine: Engine::GetSystem<AnimationSystem>(); components add
// themselves while enabled, so no scene is searched.
class AnimationSystem : public System {
 public:
  void Add(Animator* a);
  void Remove(Animator* a);
  void Add(Animation* a);
  void Remove(Animation* a);
  void AfterUpdate() override;
  size_t size() const { return animators_.size() + animations_.size(); }

 private:
  template <class T>
  void Step(std::vector<T*>& list, float dt);
  std::vector<Animator*> animators_;
  std::vector<Animation*> animations_;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace pm
