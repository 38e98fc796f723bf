// One engine step with 1,000 active nodes (each with a component that works
// every fixed step and frame) and 1,000 running tweens. Reports heap
// allocations per step, which must be zero in steady state. Also: unloading a
// map-sized scene.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "FixedIterations.h"

#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"

namespace {
struct Drifter : pm::Component {
  float phase = 0;
  void FixedUpdate() override {
    phase += pm::Time::fixedDeltaTime();
    pm::Vector3 p = node()->localPosition();
    p.x += 0.001f;
    node()->SetLocalPosition(p);
  }
  void Update() override { phase += pm::Time::deltaTime() * 0.5f; }
};

void BM_FixedStep(benchmark::State& state) {
  pm::Engine engine;
  pm::Scene& scene = engine.activeScene();
  for (int i = 0; i < 1000; ++i) {
    pm::Node* n = scene.CreateNode("n");
    n->AddComponent<Drifter>();
    pm::Node* t = scene.CreateNode("t");
    pm::DOMove(t, {static_cast<float>(i), 1, 2}, 1.0f + (i % 7) * 0.1f).SetLoops(-1, pm::LoopType::Yoyo);
  }
  // Warm up: starts run, vectors reach their steady size.
  for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
  long long before = bench::allocations.load();
  long long steps = 0;
  for (auto _ : state) {
    engine.Frame(0.02f);  // exactly one fixed step plus the frame's update and tweens
    ++steps;
  }
  long long allocs = bench::allocations.load() - before;
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(steps);
  if (allocs != 0) state.SkipWithError("heap allocation in the steady-state step");
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);

// A map change: 2,000 roots with a child each (4,000 nodes, 2,000 components,
// 1,000 tweens) torn down by loading an empty scene. bench/instructions counts
// only UnloadMap, so building the map does not count.
constexpr int kMapRoots = 2000;

void BuildMap(pm::Scene& scene) {
  for (int i = 0; i < kMapRoots; ++i) {
    pm::Node* n = scene.CreateNode("prop");
    n->AddComponent<Drifter>();
    pm::Node* c = n->CreateChild("model");
    if (i % 2 == 0) pm::DOScale(c, 1.2f, 0.5f).SetLoops(-1, pm::LoopType::Yoyo);
  }
}

[[gnu::noinline]] void UnloadMap(pm::Engine& engine) {
  engine.scenes().LoadSceneNow("Empty");
  engine.Frame(0.0f);  // the end of the frame releases the nodes
}

void BM_SceneUnload(benchmark::State& state) {
  pm::Engine engine;
  engine.scenes().Register("Map", BuildMap);
  engine.scenes().Register("Empty", [](pm::Scene&) {});
  size_t nodes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine.scenes().LoadSceneNow("Map");
    engine.Frame(0.02f);
    nodes = engine.scenes().activeScene()->NodeCount();
    state.ResumeTiming();
    UnloadMap(engine);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_SceneUnload)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);
}  // namespace

BENCHMARK_MAIN();
