/*
 * Keeps the lists of enabled animators and animations and steps them once per AfterUpdate,
 * animators first. Stepping can raise events that add or remove components, so a removal during
 * the walk only blanks its slot, and the blanks are erased once the outermost walk has ended.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/engine/Time.h"

namespace pm {
namespace {
template <class T>
void AddTo(std::vector<T*>& list, T* a) {
  if (std::find(list.begin(), list.end(), a) == list.end()) list.push_back(a);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T* a, bool stepping, bool& dirty) {
  auto it = std::find(list.begin(), list.end(), a);
  if (it == list.end()) return;
  // An event may disable an animator while the list is being walked.
  if (stepping) {
    *it = nullptr;
    dirty = true;
  } else {
    list.erase(it);
  }
}
}  // namespace

void AnimationSystem::Add(Animator* a) { AddTo(animators_, a); }
void AnimationSystem::Remove(Animator* a) { RemoveFrom(animators_, a, depth_ > 0, dirty_); }
void AnimationSystem::Add(Animation* a) { AddTo(animations_, a); }
void AnimationSystem::Remove(Animation* a) { RemoveFrom(animations_, a, depth_ > 0, dirty_); }

template <class T>
void AnimationSystem::Step(std::vector<T*>& list, float dt) {
  // The count is fixed up front, so a component added to this list during the walk waits for the
  // next one. Indexing survives the reallocation such an addition may cause, which iterators would
  // not.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i)
    if (T* a = list[i]) a->Advance(dt);
}

void AnimationSystem::AfterUpdate() {
  float dt = Time::deltaTime();
  ++depth_;
  Step(animators_, dt);
  Step(animations_, dt);
  if (--depth_ == 0 && dirty_) {
    std::erase(animators_, nullptr);
    std::erase(animations_, nullptr);
    dirty_ = false;
  }
}

}  // namespace pm
