#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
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
  void SetFloat(const std::string& name, float v) { Put(floats_, name, v); }
  void SetInteger(const std::string& name, int v) { Put(ints_, name, v); }
  void SetBool(const std::string& name, bool v) { Put(bools_, name, v); }
  void SetTrigger(const std::string& name) { Put(triggers_, name, true); }
  void ResetTrigger(const std::string& name) { changes_ += triggers_.erase(name); }
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  bool GetBool(const std::string& name) const;
  // True while the trigger is set and not yet consumed.
  bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }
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

 protected:
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::map<std::string, bool> bools_;
  std::map<std::string, bool> triggers_;

 private:
  // Sets a parameter, counting real changes: transitions are only looked at
  // again after one (or in a state left by exit time).
  template <class Map, class V>
  void Put(Map& values, const std::string& name, V v) {
    auto [it, added] = values.try_emplace(name, v);
    if (!added && it->second == v) return;
    it->second = v;
    ++changes_;
  }
  bool Holds(const AnimatorController::Condition& c) const;
  float Number(const std::string& name) const;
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
