#pragma once
#include <map>
#include <string>

#include "platform/engine/Component.h"

namespace pm {

// Animator parameters and playback speed. Clips driven by these parameters
// are added by the animation module.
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
  const char* TypeName() const override { return "Animator"; }

 protected:
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::map<std::string, bool> bools_;
  std::map<std::string, bool> triggers_;
};

// The legacy animation component: plays named clips.
class Animation : public Component {
 public:
  bool Play(const std::string& clip) {
    playing_ = clip;
    return true;
  }
  const std::string& playing() const { return playing_; }
  const char* TypeName() const override { return "Animation"; }

 protected:
  std::string playing_;
};

}  // namespace pm
