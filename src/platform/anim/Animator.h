#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPlayback.h"
#include "platform/engine/Component.h"

namespace pm {

// Parameters and a speed driving an AnimatorController's states. Advanced
// after Update (AnimationSystem): first the first transition that applies,
// then the state's clip by deltaTime × speed × the state's speed, so a clip
// of length L lasts L ÷ speed. Clip events reach the AnimationEventReceivers
// on this node (aniState takes "Call"). Without a controller it only keeps
// parameters. Triggers stay set until a transition consumes them.
class Animator : public Component {
 public:
  void SetFloat(std::string_view name, float v) { Put(floats_, name, v); }
  void SetInteger(std::string_view name, int v) { Put(ints_, name, v); }
  void SetBool(std::string_view name, bool v) { Put(bools_, name, v); }
  void SetTrigger(std::string_view name) { Put(triggers_, name, true); }
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  // True while the trigger is set and not yet consumed.
  bool IsTriggerSet(std::string_view name) const { return Find(triggers_, name) != nullptr; }
  float speed = 1.0f;

  void SetController(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* controller() const { return controller_.get(); }
  // Jumps to a state now (false when there is no such state).
  bool Play(const std::string& stateName);
  // "" without a controller.
  const std::string& currentState() const;
  float normalizedTime() const { return playback_.normalizedTime(); }
  const ClipPlayback& playback() const { return playback_; }

  // One step of `dt` seconds (AnimationSystem calls it after Update).
  void Advance(float dt);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Deserialize(PrefabReader& r) override;
  // It poses its node's subtree; what its events reach is judged on its own.
  bool onlyDraws() const override { return true; }

 private:
  // Parameters by name: an animator has a handful, set by name every step,
  // so a short list searched in place beats a tree of strings.
  template <class V>
  using Params = std::vector<std::pair<std::string, V>>;
  template <class V>
  static const V* Find(const Params<V>& values, std::string_view name) {
    for (const auto& [key, value] : values)
      if (key == name) return &value;
    return nullptr;
  }
  // Sets a parameter, counting real changes: transitions are only looked at
  // again after one (or in a state left by exit time).
  template <class V>
  void Put(Params<V>& values, std::string_view name, V v) {
    for (auto& [key, value] : values)
      if (key == name) {
        if (value == v) return;
        value = v;
        ++changes_;
        return;
      }
    values.emplace_back(std::string(name), v);
    ++changes_;
  }
  Params<float> floats_;
  Params<int> ints_;
  Params<bool> bools_;
  Params<bool> triggers_;

  bool Holds(const AnimatorController::Condition& c) const;
  float Number(std::string_view name) const;
  bool TryTransition();
  void Enter(int state);
  void IndexTimedStates();

  std::shared_ptr<const AnimatorController> controller_;
  int state_ = -1;
  uint64_t changes_ = 0;
  // The parameters and state of the last look at the transitions that found none.
  uint64_t triedChanges_ = ~uint64_t(0);
  int triedState_ = -1;
  std::vector<bool> timedStates_;  // states with a transition out by exit time
  ClipPlayback playback_;
};

}  // namespace pm
