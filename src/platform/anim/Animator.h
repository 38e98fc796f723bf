#pragma once
#include <map>
#include <memory>
#include <string>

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
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  void SetInteger(const std::string& name, int v) { ints_[name] = v; }
  void SetBool(const std::string& name, bool v) { bools_[name] = v; }
  void SetTrigger(const std::string& name) { triggers_[name] = true; }
  void ResetTrigger(const std::string& name) { triggers_.erase(name); }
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

 protected:
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::map<std::string, bool> bools_;
  std::map<std::string, bool> triggers_;

 private:
  bool Holds(const AnimatorController::Condition& c) const;
  float Number(const std::string& name) const;
  bool TryTransition();
  void Enter(int state);

  std::shared_ptr<const AnimatorController> controller_;
  int state_ = -1;
  ClipPlayback playback_;
};

}  // namespace pm
