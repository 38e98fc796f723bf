// UI pointer routing and animation stepping on game-sized scenes.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "characters/JoysticksPanel.h"
#include "game/GameScenes.h"
#include "platform/Registration.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"

using namespace pm;

namespace {
// A HUD of 30 panels with 10 images each, under the movement joystick's touch panel.
Node* Hud(Engine& e) {
  // The asset root and both registrations come before Instantiate, which loads the joystick prefab
  // by path and builds its components from their registered types.
  Resources::SetRoot(PANMIRE_ASSETS);
  RegisterPlatformComponents();
  RegisterGameComponents();
  e.input().SetScreenSize(1080, 1920);
  Node* canvas = e.activeScene().CreateNode("Canvas");
  canvas->AddComponent<Canvas>();
  Resources::Instantiate("prefabs/ui/MoveJoystick", canvas);
  for (int p = 0; p < 30; ++p) {
    Node* panel = canvas->CreateChild("Panel");
    auto* rt = panel->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->sizeDelta = {100, 100};
    // Panel centres step 30 units from x = 60 to 60 + 29 * 30 = 930, so each 100-wide panel
    // overlaps its neighbours along the top edge.
    rt->SetAnchoredPosition({60.0f + p * 30, -60});
    for (int i = 0; i < 10; ++i) {
      Node* icon = panel->CreateChild("Icon");
      icon->AddComponent<RectTransform>()->sizeDelta = {20, 20};
      icon->AddComponent<Image>();
    }
  }
  // One frame lets the joystick start before any pointer event arrives; its relay is null until
  // then.
  e.Frame(1.0f / 60);
  return canvas;
}
}  // namespace

// One drag sample on the movement joystick (routing, relay, joystick maths).
static void BM_JoystickDragSample(benchmark::State& state) {
  Engine e;
  Hud(e);
  auto& ui = e.GetSystem<UIEventSystem>();
  // Press and first move stay outside the timed loop, so a drag of 100 pixels is already under way
  // and the loop measures move samples alone.
  ui.Process({PointerPhase::Down, {540, 400}, 0});
  ui.Process({PointerPhase::Move, {640, 400}, 0});
  float x = 0;
  for (auto _ : state) {
    // Runs 1, 2 ... 101, then back to 0, so the pointer sweeps x = 640 to 741 and no sample
    // repeats the position before it.
    x = x > 100 ? 0 : x + 1;
    ui.Process({PointerPhase::Move, {640 + x, 420}, 0});
  }
}
BENCHMARK(BM_JoystickDragSample);

// A tap: two raycasts through the 300-image HUD, down, up and click.
static void BM_TapThroughHud(benchmark::State& state) {
  Engine e;
  Hud(e);
  auto& ui = e.GetSystem<UIEventSystem>();
  for (auto _ : state) {
    ui.Process({PointerPhase::Down, {540, 900}, 0});
    // Released at the point of the press, so the pair can count as a click, and the next iteration
    // starts with no pointer held.
    ui.Process({PointerPhase::Up, {540, 900}, 0});
  }
}
BENCHMARK(BM_TapThroughHud);

// 100 customers' animators stepping a three-track looping clip.
static void BM_AnimatorsStep(benchmark::State& state) {
  Engine e;
  Resources::SetRoot(PANMIRE_ASSETS);
  RegisterPlatformComponents();
  // The first and last keys of each track are equal, so the loop wraps without a jump.
  Resources::Put("anim/bench_walk", nlohmann::json::parse(R"({"length": 0.6, "loop": true, "tracks": [
      {"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [0.3, [0, 0.1, 0]], [0.6, [0, 0, 0]]]},
      {"path": "ArmL", "property": "rotation", "keys": [[0, [30, 0, 0]], [0.3, [-30, 0, 0]], [0.6, [30, 0, 0]]]},
      {"path": "ArmR", "property": "rotation", "keys": [[0, [-30, 0, 0]], [0.3, [30, 0, 0]], [0.6, [-30, 0, 0]]]}],
      "events": [{"time": 0.3, "name": "Step"}]})"));
  // Idle has no clip; the parameter must become 1 for an animator to have tracks to step.
  Resources::Put("anim/controllers/bench", nlohmann::json::parse(R"({"parameters": {"state": "int"},
      "states": [{"name": "Idle"}, {"name": "Walk", "clip": "bench_walk"}],
      "transitions": [{"from": "*", "to": "Walk", "conditions": [{"param": "state", "op": "==", "value": 1}]}]})"));
  struct Steps : Component, AnimationEventReceiver {
    bool OnAnimationEvent(const std::string&) override { return true; }
  };
  for (int i = 0; i < 100; ++i) {
    // The child names must match the track paths of the clip, or those tracks have no node to
    // move.
    Node* n = Resources::InstantiateJson(nlohmann::json::parse(R"({"name": "Guest",
        "components": [{"type": "Animator", "controller": "anim/controllers/bench"}],
        "children": [{"name": "Body"}, {"name": "ArmL"}, {"name": "ArmR"}]})"),
                                         "bench/guest.json");
    n->AddComponent<Steps>();
    n->GetComponent<Animator>()->SetInteger("state", 1);
  }
  e.Frame(1.0f / 60);
  auto& anim = e.GetSystem<AnimationSystem>();
  // Calls the system directly instead of Frame, which keeps the rest of the engine's frame out of
  // the measured time.
  for (auto _ : state) anim.AfterUpdate();
}
BENCHMARK(BM_AnimatorsStep);

BENCHMARK_MAIN();
