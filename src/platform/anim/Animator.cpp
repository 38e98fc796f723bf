/*
 * Runs a state machine over named parameters and plays the clip of the state it is in. Setters in
 * the header record parameter values and count changes; Advance uses that count to skip the
 * transition search when its answer cannot have changed, then moves the clip on. State changes go
 * through Enter, which takes an index into the controller's states, while -1 means that no state
 * has been entered yet. Enabling and disabling add the component to and remove it from the
 * AnimationSystem.
 */
#include "platform/anim/Animator.h"

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"

namespace pm {

float Animator::GetFloat(std::string_view name) const {
  const float* v = Find(floats_, name);
  return v ? *v : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const int* v = Find(ints_, name);
  return v ? *v : 0;
}
bool Animator::GetBool(std::string_view name) const {
  const bool* v = Find(bools_, name);
  return v && *v;
}

// Counts as a change only if the trigger was set, so clearing an unset one does not cause a new
// transition search.
void Animator::ResetTrigger(std::string_view name) {
  for (auto it = triggers_.begin(); it != triggers_.end(); ++it)
    if (it->first == name) {
      triggers_.erase(it);
      ++changes_;
      return;
    }
}

// On an inactive node no state is entered here; Start or the first Advance does it. Parameters and
// set triggers carry over to the new controller.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  controller_ = std::move(c);
  state_ = -1;
  IndexTimedStates();
  playback_.Stop();
  if (controller_ && node() && node()->activeInHierarchy()) Enter(controller_->defaultState);
}

const std::string& Animator::currentState() const {
  static const std::string none;
  return controller_ && state_ >= 0 ? controller_->states[state_].name : none;
}

bool Animator::Play(const std::string& stateName) {
  int s = controller_ ? controller_->FindState(stateName) : -1;
  if (s < 0) return false;
  Enter(s);
  return true;
}

// Resetting triedChanges_ makes the next Advance search even if no parameter changed, since the
// old result belonged to another controller. An exit-time transition from any state marks all
// states as timed.
void Animator::IndexTimedStates() {
  triedChanges_ = ~uint64_t(0);
  timedStates_.assign(controller_ ? controller_->states.size() : 0, false);
  if (!controller_) return;
  for (const auto& t : controller_->transitions)
    if (t.exitTime >= 0)
      for (size_t s = 0; s < timedStates_.size(); ++s)
        if (t.from < 0 || t.from == static_cast<int>(s)) timedStates_[s] = true;
}

// A state without a clip leaves playback stopped: the pose stays and normalizedTime reads 0.
void Animator::Enter(int state) {
  state_ = state;
  playback_.Start(controller_->states[state].clip, node());
}

float Animator::Number(std::string_view name) const {
  const auto* p = controller_->FindParameter(name);
  if (p && p->type == AnimatorController::ParamType::Int) return static_cast<float>(GetInteger(name));
  if (p) return GetFloat(name);
  // Undeclared: whichever kind the game has set.
  if (const int* v = Find(ints_, name)) return static_cast<float>(*v);
  return GetFloat(name);
}

// Only looks at a trigger; TryTransition clears it once the whole transition applies.
bool Animator::Holds(const AnimatorController::Condition& c) const {
  using Op = AnimatorController::Op;
  switch (c.op) {
    case Op::Trigger: return IsTriggerSet(c.param);
    case Op::True: return GetBool(c.param);
    case Op::False: return !GetBool(c.param);
    default: break;
  }
  float v = Number(c.param);
  switch (c.op) {
    case Op::Eq: return v == c.value;
    case Op::Ne: return v != c.value;
    case Op::Gt: return v > c.value;
    case Op::Lt: return v < c.value;
    case Op::Ge: return v >= c.value;
    case Op::Le: return v <= c.value;
    default: return false;
  }
}

// List order is priority. Normalized time keeps counting over loops, so exitTime 2 on a looping
// 1.2 s clip waits for 2.4 s of clip time.
bool Animator::TryTransition() {
  for (const auto& t : controller_->transitions) {
    if (t.from >= 0 && t.from != state_) continue;
    if (t.from < 0 && t.to == state_ && !t.canTransitionToSelf) continue;
    if (t.exitTime >= 0 && playback_.normalizedTime() < t.exitTime) continue;
    bool all = true;
    for (const auto& c : t.conditions) all = all && Holds(c);
    if (!all) continue;
    for (const auto& c : t.conditions)
      if (c.op == AnimatorController::Op::Trigger) ResetTrigger(c.param);
    Enter(t.to);
    return true;
  }
  return false;
}

void Animator::Advance(float dt) {
  if (!controller_) return;
  if (state_ < 0) Enter(controller_->defaultState);
  // Nothing a transition reads has changed since none applied: no need to look again.
  bool timed = static_cast<size_t>(state_) < timedStates_.size() && timedStates_[static_cast<size_t>(state_)];
  // Clip time moves without touching changes_, so timed states must search on every step.
  if (timed || changes_ != triedChanges_ || state_ != triedState_) {
    if (!TryTransition()) {
      triedChanges_ = changes_;
      triedState_ = state_;
    }
  }
  // A negative speed counts as 0. With dt 0.02, speed 2 and state speed 0.5 the clip moves 0.02 s.
  playback_.Advance(dt * std::max(0.0f, speed) * controller_->states[state_].speed);
}

void Animator::Start() {
  if (controller_ && state_ < 0) Enter(controller_->defaultState);
}

void Animator::OnEnable() { Engine::Get().GetSystem<AnimationSystem>().Add(this); }

void Animator::OnDisable() {
  if (auto* s = Engine::Get().FindSystem<AnimationSystem>()) s->Remove(this);
  // Re-enabling starts over from the default state, as engines do; a
  // trigger left over from before would fire into the fresh state.
  state_ = -1;
  playback_.Stop();
  triggers_.clear();
}

// Without a "controller" field, or when it fails to load, the present controller stays.
void Animator::Deserialize(PrefabReader& r) {
  r.Get("speed", speed);
  auto it = r.fields().find("controller");
  if (it == r.fields().end()) return;
  std::string error;
  std::shared_ptr<const AnimatorController> c;
  if (it->is_string())
    c = AnimatorController::Load(it->get<std::string>(), error);
  else if (it->is_object())
    c = AnimatorController::Parse(*it, r.FieldPath("controller"), error);
  else
    error = "expected a controller resource path or an inline controller";
  if (!c) {
    r.Error("controller: " + error);
    return;
  }
  controller_ = std::move(c);
  IndexTimedStates();
}

}  // namespace pm
