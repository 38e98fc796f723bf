/*
 * Turns controller JSON into an AnimatorController, or into an error text that names the file and
 * field. Parse checks the root and hands each section to a Parser, which appends to the controller
 * being built and stops at the first fault. Sections are read in a fixed order, parameters,
 * states, default state, transitions, because later ones are checked against earlier ones. State
 * names become indices into the states array, so playback needs no name lookup to follow a
 * transition. Load feeds a resource through the same Parse.
 */
#include "platform/anim/AnimatorController.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/ParsedResource.h"
#include "platform/engine/Resources.h"

namespace pm {
namespace {
using json = nlohmann::json;

// Holds references only, so it must not outlive Parse's locals and arguments. After a method
// returns false the controller may be half filled, and Parse drops it.
struct Parser {
  const std::string& file;
  std::string& error;
  AnimatorController& c;

  bool Fail(const std::string& where, const std::string& msg) {
    error = file + ": " + where + ": " + msg;
    return false;
  }

  bool Parameters(const json& j) {
    if (!j.is_object()) return Fail("parameters", "expected an object of name: type");
    for (auto& [name, type] : j.items()) {
      // A type that is not a string becomes empty text and so ends in the same error as an unknown
      // type name.
      std::string t = type.is_string() ? type.get<std::string>() : "";
      AnimatorController::Parameter p{name};
      if (t == "float")
        p.type = AnimatorController::ParamType::Float;
      else if (t == "int")
        p.type = AnimatorController::ParamType::Int;
      else if (t == "bool")
        p.type = AnimatorController::ParamType::Bool;
      else if (t == "trigger")
        p.type = AnimatorController::ParamType::Trigger;
      else
        return Fail("parameters." + name, "expected \"float\", \"int\", \"bool\" or \"trigger\"");
      c.parameters.push_back(p);
    }
    return true;
  }

  // A state's position in the array is its index, which transitions and defaultState refer to.
  bool States(const json& j) {
    if (!j.is_array() || j.empty()) return Fail("states", "expected a non-empty array");
    for (size_t i = 0; i < j.size(); ++i) {
      const json& s = j[i];
      std::string at = "states[" + std::to_string(i) + "]";
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
        return Fail(at, "expected an object with a \"name\"");
      AnimatorController::State st;
      st.name = s["name"].get<std::string>();
      // FindState returns the first match, so a second state of the same name could never be
      // reached by name.
      if (c.FindState(st.name) >= 0) return Fail(at + ".name", "state \"" + st.name + "\" appears twice");
      if (s.contains("speed")) {
        if (!s["speed"].is_number() || s["speed"].get<float>() < 0)
          return Fail(at + ".speed", "expected a number >= 0");
        st.speed = s["speed"].get<float>();
      }
      if (s.contains("clip")) {
        if (!s["clip"].is_string()) return Fail(at + ".clip", "expected a clip name");
        std::string clipError;
        st.clip = AnimationClip::Load(s["clip"].get<std::string>(), clipError);
        // The clip's own error is wrapped, so the message also tells which state asked for it.
        if (!st.clip) return Fail(at + ".clip", clipError);
      }
      c.states.push_back(std::move(st));
    }
    return true;
  }

  // With allowAny, "*" gives -1, which Animator reads as any state. Without it, "*" is looked up
  // like any other name, so a target or default state must exist.
  bool StateIndex(const json& j, const std::string& at, bool allowAny, int& out) {
    if (!j.is_string()) return Fail(at, "expected a state name");
    std::string n = j.get<std::string>();
    if (allowAny && n == "*") {
      out = -1;
      return true;
    }
    out = c.FindState(n);
    return out >= 0 || Fail(at, "no state \"" + n + "\"");
  }

  bool Condition(const json& j, const std::string& at, AnimatorController::Condition& out) {
    if (!j.is_object() || !j.contains("param") || !j["param"].is_string() || !j.contains("op") || !j["op"].is_string())
      return Fail(at, "expected {\"param\": name, \"op\": ..., \"value\": ...}");
    out.param = j["param"].get<std::string>();
    static const std::map<std::string, AnimatorController::Op> ops = {
        {"==", AnimatorController::Op::Eq},          {"!=", AnimatorController::Op::Ne},
        {">", AnimatorController::Op::Gt},           {"<", AnimatorController::Op::Lt},
        {">=", AnimatorController::Op::Ge},          {"<=", AnimatorController::Op::Le},
        {"true", AnimatorController::Op::True},      {"false", AnimatorController::Op::False},
        {"trigger", AnimatorController::Op::Trigger}};
    auto it = ops.find(j["op"].get<std::string>());
    if (it == ops.end()) return Fail(at + ".op", "unknown op \"" + j["op"].get<std::string>() + "\"");
    out.op = it->second;
    // Relies on the order of Op: the six comparisons, Eq to Le, come before True, False and
    // Trigger. A new comparison must be added before True.
    bool numeric = out.op <= AnimatorController::Op::Le;
    // For the other ops a "value" in the JSON is not read.
    if (numeric) {
      if (!j.contains("value") || !j["value"].is_number()) return Fail(at + ".value", "expected a number");
      out.value = j["value"].get<float>();
    }
    // An undeclared parameter is accepted without a type check; Animator::Number then uses
    // whichever kind has been set.
    if (const auto* p = c.FindParameter(out.param)) {
      using T = AnimatorController::ParamType;
      // Comparisons need a float or int, "trigger" needs a trigger, and "true" and "false" need a
      // bool. So "==" on a declared bool is refused.
      bool fits = numeric ? (p->type == T::Float || p->type == T::Int)
                          : (out.op == AnimatorController::Op::Trigger ? p->type == T::Trigger : p->type == T::Bool);
      if (!fits) return Fail(at + ".op", "does not suit parameter \"" + out.param + "\"");
    }
    return true;
  }

  // Keeps the array's order, which decides which transition wins when several apply.
  bool Transitions(const json& j) {
    if (!j.is_array()) return Fail("transitions", "expected an array");
    for (size_t i = 0; i < j.size(); ++i) {
      const json& t = j[i];
      std::string at = "transitions[" + std::to_string(i) + "]";
      if (!t.is_object() || !t.contains("from") || !t.contains("to")) return Fail(at, "expected \"from\" and \"to\"");
      AnimatorController::Transition tr;
      if (!StateIndex(t["from"], at + ".from", true, tr.from) || !StateIndex(t["to"], at + ".to", false, tr.to))
        return false;
      if (t.contains("conditions")) {
        if (!t["conditions"].is_array()) return Fail(at + ".conditions", "expected an array");
        for (size_t k = 0; k < t["conditions"].size(); ++k) {
          AnimatorController::Condition cond;
          if (!Condition(t["conditions"][k], at + ".conditions[" + std::to_string(k) + "]", cond)) return false;
          tr.conditions.push_back(cond);
        }
      }
      if (t.contains("exitTime")) {
        // A negative number is refused because below 0 means "no exit time" in the Transition.
        if (!t["exitTime"].is_number() || t["exitTime"].get<float>() < 0)
          return Fail(at + ".exitTime", "expected a number >= 0");
        tr.exitTime = t["exitTime"].get<float>();
      }
      if (t.contains("canTransitionToSelf")) {
        if (!t["canTransitionToSelf"].is_boolean()) return Fail(at + ".canTransitionToSelf", "expected true or false");
        tr.canTransitionToSelf = t["canTransitionToSelf"].get<bool>();
      }
      // With neither, nothing would hold the transition back and it would fire as soon as its from
      // state was looked at.
      if (tr.conditions.empty() && tr.exitTime < 0) return Fail(at, "needs conditions or an exitTime");
      c.transitions.push_back(std::move(tr));
    }
    return true;
  }
};
}  // namespace

// The pointer goes into the parameters vector, so adding a parameter may invalidate it. Null means
// the name is not declared.
const AnimatorController::Parameter* AnimatorController::FindParameter(std::string_view name) const {
  for (const auto& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

// Names must match exactly; -1 means not found, which as a transition's from would mean any state,
// so callers check for it.
int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const json& j, const std::string& file,
                                                                    std::string& error) {
  auto c = std::make_shared<AnimatorController>();
  c->file = file;
  Parser p{file, error, *c};
  // The comma runs Fail for its error text, then returns null in place of its false.
  if (!j.is_object()) return p.Fail("controller", "expected an object"), nullptr;
  if (j.contains("parameters") && !p.Parameters(j["parameters"])) return nullptr;
  if (!j.contains("states")) return p.Fail("states", "missing"), nullptr;
  if (!p.States(j["states"])) return nullptr;
  // Without "defaultState" the index stays 0, the first state, which exists because States refuses
  // an empty array.
  if (j.contains("defaultState") && !p.StateIndex(j["defaultState"], "defaultState", false, c->defaultState))
    return nullptr;
  if (j.contains("transitions") && !p.Transitions(j["transitions"])) return nullptr;
  return c;
}

// The lambda writes to the same error string that the caller passed in, so a parse fault reaches
// the caller with its field named.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& resourcePath,
                                                                   std::string& error) {
  return LoadParsed<AnimatorController>(resourcePath, "no animator controller \"" + resourcePath + "\"", error,
                                        [&](const json& j, const std::string& file) { return Parse(j, file, error); });
}

}  // namespace pm
