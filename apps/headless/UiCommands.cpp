#include "headless/UiCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "characters/JoystickTarget.h"
#include "characters/JoysticksPanel.h"
#include "characters/Player.h"
#include "core/GameManager.h"
#include "headless/Runner.h"
#include "headless/Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"

namespace panmire {

float WalkTimeout(float distance) { return kWalkBaseTimeout + distance * kWalkTimeoutPerUnit; }

namespace {

bool IsSelfOrBelow(const pm::Node* top, const pm::Node* n) {
  for (; n; n = n->parent())
    if (n == top) return true;
  return false;
}

// What a press at `screen` would hit must be `target` or inside it.
std::string CheckReachable(pm::Engine& e, pm::Vector2 screen, const pm::Node* target, const std::string& what) {
  auto* ui = e.FindSystem<pm::UIEventSystem>();
  if (!ui) return "there is no UI canvas";
  pm::Node* hit = ui->Raycast(screen);
  if (!hit) return what + " does not take the pointer (no raycast target at its centre)";
  if (!IsSelfOrBelow(target, hit)) return what + " is covered by \"" + hit->Path() + "\"";
  return "";
}

// Moves of the `joy` finger: down at the centre, out to the target over a
// few frames, then small radial wobbles (so drag events keep coming) until
// the time is up, then up.
struct JoyFinger {
  static constexpr int kApproachFrames = 4;
  pm::Input* input;
  pm::Vector2 centre, offset, radial;
  int64_t totalCalls;
  int64_t call = 0;
  pm::Vector2 last{0, 0};

  bool Step() {
    ++call;
    if (call > totalCalls) return false;
    pm::PointerPhase phase = pm::PointerPhase::Move;
    pm::Vector2 p;
    if (call == 1) {
      phase = pm::PointerPhase::Down;
      p = centre;
    } else if (call <= kApproachFrames + 1) {
      p = centre + offset * (static_cast<float>(call - 1) / kApproachFrames);
    } else if (call < totalCalls) {
      p = centre + offset + radial * (call % 2 == 0 ? 0.5f : 0.0f);
    } else {
      phase = pm::PointerPhase::Up;
      p = last;
    }
    input->PushPointer(phase, p);
    last = p;
    return true;
  }
};

// The movement joystick a finger can press now: where it rests and how far
// a full deflection reaches (screen pixels); an error text when there is none.
std::string ReachJoystick(Runner& r, pm::Vector2& centre, pm::Vector2& reach) {
  JoysticksPanel* joy = JoystickTarget::Get();
  if (!joy) return "no movement joystick in this scene";
  std::string name = "the movement joystick \"" + joy->node()->Path() + "\"";
  if (!joy->isActiveAndEnabled()) return name + " is not active";
  if (!JoystickTarget::FingerReach(*joy, centre, reach)) return name + " has not started";
  return CheckReachable(r.engine(), centre, joy->relay()->node(), name);
}

// Screen direction of a joystick angle (degrees clockwise from up).
pm::Vector2 AngleDir(float deg) {
  float rad = deg * pm::Mathf::Deg2Rad;
  return {std::sin(rad), std::cos(rad)};
}

std::string Joy(const std::vector<std::string>& a, Runner& r, ScriptCommand::Ticker& ticker) {
  float deg, amount;
  int64_t calls;
  if (!ArgFloat(a[0], deg)) return "DEG must be a number, got \"" + a[0] + "\"";
  if (!ArgFloat(a[1], amount) || amount < 0 || amount > 1) return "AMOUNT must be within 0..1, got \"" + a[1] + "\"";
  if (auto e = ArgFrames(a[2], "S", r.frameInterval(), JoyFinger::kApproachFrames + 2, calls); !e.empty()) return e;
  pm::Vector2 centre, reach;
  if (auto err = ReachJoystick(r, centre, reach); !err.empty()) return err;
  pm::Vector2 dir = AngleDir(deg);
  auto finger = std::make_shared<JoyFinger>();
  finger->input = &r.engine().input();
  finger->centre = centre;
  finger->offset = dir * reach * amount;
  finger->radial = dir;
  finger->totalCalls = calls;
  ticker = [finger]() { return finger->Step(); };
  return "";
}

// The finger of `walk`: down on the joystick, then every frame pushed from
// its centre towards the floor point as the avatar sees it (joystick up
// walks along the camera's view, Player::kViewYaw), less far as the avatar
// comes close; up once it stands there, or when the time is out.
struct WalkFinger {
  static constexpr float kArrive = 0.35f;
  static constexpr float kSlowWithin = 1.5f;
  static constexpr float kMinAmount = 0.25f;
  Runner* runner;
  pm::Handle<Player> player;
  pm::Vector2 target, centre, reach;
  float timeout = 0, elapsed = 0;
  int64_t call = 0;
  bool released = false;
  pm::Vector2 last{0, 0};

  float Distance(pm::Vector3 at) const { return glm::length(pm::Vector2(target.x - at.x, target.y - at.z)); }

  void Push(pm::PointerPhase phase, pm::Vector2 p) {
    runner->engine().input().PushPointer(phase, p);
    last = p;
  }

  bool Step() {
    if (released) return false;  // the release has been seen
    Player* p = player.get();
    if (!p) {
      runner->Fail("the avatar is gone (the scene changed while walking)");
      return false;
    }
    pm::Vector3 at = p->node()->position();
    float left = Distance(at);
    if (++call == 1) {
      Push(pm::PointerPhase::Down, centre);
      return true;
    }
    elapsed += runner->frameInterval();
    if (left <= kArrive || elapsed > timeout) {
      Push(pm::PointerPhase::Up, last);
      released = true;
      if (left > kArrive) {
        char why[200];
        std::snprintf(why, sizeof why, "the avatar could not reach (%.2f, %.2f): it stopped at (%.2f, %.2f), %.2f away, after %.1f s",
                      target.x, target.y, at.x, at.z, left, elapsed);
        runner->Fail(why);
        return false;
      }
      return true;
    }
    float yaw = std::atan2(target.x - at.x, target.y - at.z) * pm::Mathf::Rad2Deg;
    // Full deflection to start a drag, then slower as the avatar comes close.
    float amount = call < 4 ? 1.0f : std::clamp(left / kSlowWithin, kMinAmount, 1.0f);
    pm::Vector2 dir = AngleDir(yaw - Player::kViewYaw);
    // Small wobbles keep drag events coming while the direction holds.
    float wobble = call % 2 == 0 ? 0.5f : 0.0f;
    Push(pm::PointerPhase::Move, centre + dir * (reach * amount + pm::Vector2(wobble)));
    return true;
  }
};

std::string Walk(const std::vector<std::string>& a, Runner& r, ScriptCommand::Ticker& ticker) {
  float x, z;
  if (!ArgFloat(a[0], x) || !ArgFloat(a[1], z)) return "expects a floor point X Z, got \"" + a[0] + " " + a[1] + "\"";
  GameManager* gm = GameManager::Get();
  Player* p = gm ? gm->player.get() : nullptr;
  if (!p) return "there is no avatar to walk in this scene";
  pm::Vector2 centre, reach;
  if (auto err = ReachJoystick(r, centre, reach); !err.empty()) return err;
  auto finger = std::make_shared<WalkFinger>();
  finger->runner = &r;
  finger->player = pm::Handle<Player>::From(p);
  finger->target = {x, z};
  finger->centre = centre;
  finger->reach = reach;
  finger->timeout = WalkTimeout(finger->Distance(p->node()->position()));
  ticker = [finger]() { return finger->Step(); };
  return "";
}

pm::Node* FindPath(pm::Engine& e, const std::string& path) {
  if (pm::Node* n = e.activeScene().Find(path)) return n;
  return e.persistentScene().Find(path);
}

bool HasClickHandler(const pm::Node* n) {
  for (const auto& c : n->components())
    if (auto* h = dynamic_cast<pm::PointerHandler*>(c.get()))
      if (c->isActiveAndEnabled() && (h->HandledPointerEvents() & pm::PointerEvents::Click)) return true;
  return false;
}

std::string Click(const std::vector<std::string>& a, Runner& r, ScriptCommand::Ticker& ticker) {
  const std::string& path = a[0];
  pm::Node* n = FindPath(r.engine(), path);
  std::string name = "\"" + path + "\"";
  if (!n) return "no node at " + name;
  if (!n->activeInHierarchy()) return name + " is not active";
  auto* button = n->GetComponent<pm::Button>();
  if (!button && !HasClickHandler(n)) return name + " has nothing to click (no Button)";
  if (button && !button->IsInteractable()) return "button " + name + " is not interactable";
  auto* rt = n->GetComponent<pm::RectTransform>();
  if (!rt || !rt->canvas()) return name + " is not on a canvas";
  pm::Vector2 c = rt->GetScreenCenter();
  if (auto err = CheckReachable(r.engine(), c, n, name); !err.empty()) return err;
  pm::Input* in = &r.engine().input();
  auto step = std::make_shared<int>(0);
  // Down, then up on the next frame, as a finger would.
  ticker = [in, c, step]() {
    switch ((*step)++) {
      case 0: in->PushPointer(pm::PointerPhase::Down, c); return true;
      case 1: in->PushPointer(pm::PointerPhase::Up, c); return true;
      default: return false;
    }
  };
  return "";
}

}  // namespace

void RegisterUiCommands() {
  ScriptCommands::Register("joy", {3, 3, Joy, "joy DEG AMOUNT SECONDS",
                                   "hold the movement joystick at DEG (clockwise from up) x AMOUNT (0..1) for SECONDS"});
  ScriptCommands::Register("click", {1, 1, Click, "click NODE/PATH", "press and release the UI button at that node"});
  ScriptCommands::Register("walk", {2, 2, Walk, "walk X Z",
                                    "steer the avatar with the movement joystick to the floor point X, Z"});
}

}  // namespace panmire
