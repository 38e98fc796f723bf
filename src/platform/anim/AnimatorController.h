#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimationClip.h"

namespace pm {

// Which clip an Animator plays, chosen by parameter rules. JSON (a resource
// such as anim/controllers/Customer.json, or inline in the Animator's prefab
// fields under "controller"):
//   {"parameters": {"state": "int", "speed": "float", "Hello": "trigger", "onWheel": "bool"},
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "Customer_idle", "speed": 1}, ...],
//    "transitions": [
//      {"from": "*", "to": "Walk", "conditions": [{"param": "state", "op": "==", "value": 1}]},
//      {"from": "Idle", "to": "Wave", "conditions": [{"param": "Hello", "op": "trigger"}]},
//      {"from": "Wave", "to": "Idle", "exitTime": 1}]}
// Each frame the first transition that applies fires (at most one per
// frame): "from" is a state name or "*" (any state, but not into the state
// already playing unless "canTransitionToSelf" is true); every condition
// must hold ("==", "!=", ">", "<", ">=", "<=" against a number, "true" /
// "false" for bools, "trigger" for a set trigger, which the transition then
// consumes); "exitTime" also asks the state's normalized time to have reached
// that value. Transitions cut at once. "clip" names anim/<clip>.json; a
// state without a clip holds the pose.
struct AnimatorController {
  enum class ParamType { Float, Int, Bool, Trigger };
  enum class Op { Eq, Ne, Gt, Lt, Ge, Le, True, False, Trigger };
  struct Parameter {
    std::string name;
    ParamType type = ParamType::Float;
  };
  struct Condition {
    std::string param;
    Op op = Op::Eq;
    float value = 0;
  };
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<Condition> conditions;
    float exitTime = -1.0f;  // < 0: none
    bool canTransitionToSelf = false;
  };

  std::string file;
  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;
  int defaultState = 0;

  const Parameter* FindParameter(std::string_view name) const;
  int FindState(const std::string& name) const;

  // Null with an error naming `file` and the field (clips load as they are named).
  static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& j, const std::string& file,
                                                         std::string& error);
  // A controller resource, parsed once per process.
  static std::shared_ptr<const AnimatorController> Load(const std::string& resourcePath, std::string& error);
};

}  // namespace pm
