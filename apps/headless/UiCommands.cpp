#include "headless/UiCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "characters/Player.h"
#include "game/GameManager.h"
#include "game/HudMenu.h"
#include "headless/DumpSpot.h"
#include "headless/Runner.h"
#include "headless/Script.h"
#include "headless/autoplay/PathFollower.h"
#include "headless/touch/JoystickFinger.h"
#include "headless/touch/Reachable.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"

namespace panmire {

namespace {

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

  // With the shortest run of 6 calls, call 1 presses at the centre, 2 to 5 move out by quarters of
  // the offset, 6 lifts, and the 7th returns false without an event.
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
      // Past the approach, even calls add half of `radial` and odd calls none, so the position
      // differs from call to call while the direction stays the same.
      p = centre + offset + radial * (call % 2 == 0 ? 0.5f : 0.0f);
    } else {
      phase = pm::PointerPhase::Up;
      // Lifts at the last point so the release adds no movement.
      p = last;
    }
    input->PushPointer(phase, p);
    last = p;
    return true;
  }
};

std::string Joy(const std::vector<std::string>& a, Runner& r, ScriptCommand::Ticker& ticker) {
  float deg, amount;
  int64_t calls;
  if (!ArgFloat(a[0], deg)) return "DEG must be a number, got \"" + a[0] + "\"";
  if (!ArgFloat(a[1], amount) || amount < 0 || amount > 1) return "AMOUNT must be within 0..1, got \"" + a[1] + "\"";
  if (auto e = ArgFrames(a[2], "S", r.frameInterval(), JoyFinger::kApproachFrames + 2, calls); !e.empty()) return e;
  JoystickFinger joystick;
  if (auto err = joystick.Reach(r.engine()); !err.empty()) return err;
  pm::Vector2 dir = JoystickAngleDir(deg);
  auto finger = std::make_shared<JoyFinger>();
  finger->input = &r.engine().input();
  finger->centre = joystick.centre();
  finger->offset = dir * joystick.reach() * amount;
  finger->radial = dir;
  finger->totalCalls = calls;
  ticker = [finger]() { return finger->Step(); };
  return "";
}

// `walk`: the shared finger steers along a way planned on the map's walkable
// grid (straight where there is none), the bot's way of walking, then lifts
// once the avatar stands at the floor point, or when the time is out.
struct WalkFinger {
  static constexpr float kArrive = 0.35f;
  Runner* runner;
  pm::Handle<Player> player;
  JoystickFinger finger;
  PathFollower path;
  pm::Vector2 target;
  float timeout = 0, elapsed = 0;
  bool planned = false, released = false;

  // Measured on the floor: height is ignored, and target.y holds the Z coordinate.
  float Distance(pm::Vector3 at) const { return glm::length(pm::Vector2(target.x - at.x, target.y - at.z)); }

  bool Step() {
    if (released) return false;  // the release has been seen
    Player* p = player.get();
    if (!p) {
      runner->Fail("the avatar is gone (the scene changed while walking)");
      return false;
    }
    pm::Vector3 at = p->node()->position();
    float left = Distance(at);
    if (!finger.down()) {
      finger.Press();
      return true;
    }
    if (!planned) {
      path.Start(at, {target.x, at.y, target.y});
      planned = true;
    }
    float dt = static_cast<float>(runner->frameInterval());
    elapsed += dt;
    // The way ends short of a point off the walkable floor: only the point itself counts.
    bool onWay = path.Steer(at, dt, kArrive, finger);
    if (left <= kArrive || !onWay || elapsed > timeout) {
      finger.Lift();
      released = true;
      if (left > kArrive) {
        char why[200];
        std::snprintf(why, sizeof why,
                      "the avatar could not reach (%.2f, %.2f): it stopped at (%.2f, %.2f), %.2f away, after %.1f s",
                      target.x, target.y, at.x, at.z, left, elapsed);
        runner->Fail(why);
        return false;
      }
      return true;
    }
    return true;
  }
};

// The floor point `walk` goes to: X Z, or @SPOT, a station's hand-over spot
// as the dump shows it now.
std::string WalkTarget(const std::vector<std::string>& a, float& x, float& z) {
  if (a.size() == 1) {
    if (a[0].size() < 2 || a[0][0] != '@') return "expects X Z or @SPOT (@machines/0/in), got \"" + a[0] + "\"";
    nlohmann::json dump = pm::DumpRegistry::Build("walk");
    if (!dump.contains("map") || !dump["map"].is_object())
      return "there is no map in this scene to find " + a[0] + " on";
    pm::Vector3 at;
    if (std::string err = FindSpot(dump["map"], std::string_view(a[0]).substr(1), at); !err.empty()) return err;
    x = at.x;
    z = at.z;
    return "";
  }
  if (!ArgFloat(a[0], x) || !ArgFloat(a[1], z)) return "expects a floor point X Z, got \"" + a[0] + " " + a[1] + "\"";
  return "";
}

std::string Walk(const std::vector<std::string>& a, Runner& r, ScriptCommand::Ticker& ticker) {
  float x, z;
  if (std::string err = WalkTarget(a, x, z); !err.empty()) return err;
  return WalkTo({x, z}, r, ticker);
}

// The active scene wins when both scenes have a node at the path.
pm::Node* FindPath(pm::Engine& e, const std::string& path) {
  if (pm::Node* n = e.activeScene().Find(path)) return n;
  return e.persistentScene().Find(path);
}

std::string Click(const std::vector<std::string>& a, Runner& r, ScriptCommand::Ticker& ticker) {
  const std::string& path = a[0];
  pm::Node* n = FindPath(r.engine(), path);
  if (!n) return "no node at \"" + path + "\"";
  return ClickNode(*n, r, ticker);
}

}  // namespace

std::string WalkTo(pm::Vector2 floor, Runner& r, ScriptCommand::Ticker& ticker) {
  float x = floor.x, z = floor.y;
  GameManager* gm = GameManager::Get();
  Player* p = gm ? gm->player.get() : nullptr;
  if (!p) return "there is no avatar to walk in this scene";
  auto walk = std::make_shared<WalkFinger>();
  if (auto err = walk->finger.Reach(r.engine()); !err.empty()) return err;
  walk->runner = &r;
  walk->player = pm::Handle<Player>::From(p);
  walk->target = {x, z};
  walk->timeout = WalkTimeout(walk->Distance(p->node()->position()));
  ticker = [walk]() { return walk->Step(); };
  return "";
}

namespace {
// A component counts only while it is enabled and lists Click among its events.
bool HasClickHandler(const pm::Node* n) {
  for (const auto& c : n->components())
    if (auto* h = dynamic_cast<pm::PointerHandler*>(c.get()))
      if (c->isActiveAndEnabled() && (h->HandledPointerEvents() & pm::PointerEvents::Click)) return true;
  return false;
}

// What stops a press at `n` from reaching it; empty when it can be pressed now.
std::string Unpressable(Runner& r, pm::Node* n, const std::string& name, pm::Vector2& centre) {
  if (!n->activeInHierarchy()) return name + " is not active";
  auto* button = n->GetComponent<pm::Button>();
  if (!button && !HasClickHandler(n)) return name + " has nothing to click (no Button)";
  if (button && !button->IsInteractable()) return "button " + name + " is not interactable";
  auto* rt = n->GetComponent<pm::RectTransform>();
  if (!rt || !rt->canvas()) return name + " is not on a canvas";
  centre = rt->GetScreenCenter();
  return CheckReachable(r.engine(), centre, n, name);
}

}  // namespace

std::string ClickNode(pm::Node& node, Runner& r, ScriptCommand::Ticker& ticker) {
  pm::Node* n = &node;
  std::string name = "\"" + n->Path() + "\"";
  // A button folded into the HUD's menu is reached as a player does: the menu first.
  GameManager* gm = GameManager::Get();
  HudMenu* menu = gm ? gm->hudMenu.get() : nullptr;
  pm::Vector2 menuAt{0, 0}, c{-1, -1};  // c: found once the menu is open
  bool throughMenu = menu && !menu->IsOpen() && menu->Holds(*n);
  if (throughMenu) {
    if (auto err = Unpressable(r, menu->node(), "the menu of " + name, menuAt); !err.empty()) return err;
  } else if (auto err = Unpressable(r, n, name, c); !err.empty()) {
    return err;
  }
  struct Press {
    int step;
    pm::Vector2 at;
  };
  auto press = std::make_shared<Press>(Press{throughMenu ? 0 : 2, c});
  pm::Input* in = &r.engine().input();
  auto target = n->handle();
  // Down, then up on the next frame, as a finger would; the menu's button
  // first when the button is folded, and the button once the menu is open.
  ticker = [&r, in, menuAt, press, target, name]() {
    switch (press->step++) {
      case 0: in->PushPointer(pm::PointerPhase::Down, menuAt); return true;
      case 1: in->PushPointer(pm::PointerPhase::Up, menuAt); return true;
      case 2:
        if (pm::Node* t = target.get(); !t || press->at == pm::Vector2(-1)) {
          std::string err = t ? Unpressable(r, t, name, press->at) : name + " is gone";
          if (!err.empty()) {
            r.Fail(err);
            return false;
          }
        }
        in->PushPointer(pm::PointerPhase::Down, press->at);
        return true;
      case 3: in->PushPointer(pm::PointerPhase::Up, press->at); return true;
      default: return false;
    }
  };
  return "";
}

void RegisterUiCommands() {
  ScriptCommands::Register("joy",
                           {3, 3, Joy, "joy DEG AMOUNT SECONDS",
                            "hold the movement joystick at DEG (clockwise from up) x AMOUNT (0..1) for SECONDS", true});
  ScriptCommands::Register("click", {1, 1, Click, "click NODE/PATH", "press and release the UI button at that node"});
  ScriptCommands::Register("walk", {1, 2, Walk, "walk X Z | @SPOT",
                                    "steer the avatar with the movement joystick to the floor point X, Z, or to a spot "
                                    "the dump shows: @machines/0/in, @desks/-1/out, @pads/Unlock/Desk/1/in, @truck/out "
                                    "(in: give to it, out: take from it)",
                                    true});
}

}  // namespace panmire
