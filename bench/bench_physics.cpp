// Trigger detection for 60 moving bodies (40 character controllers, 20
// kinematic coins) against 300 trigger volumes on a restaurant-sized floor:
// the cost of one fixed step's physics (moving the bodies included). Also the
// game's controller moves and wall rays. A steady-state step must allocate
// nothing: the trigger step fails otherwise.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "FixedIterations.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using pm::Vector3;

// What a carrier or a pad does with notifications: a little bookkeeping.
struct Listener : pm::Component {
  int enters = 0, stays = 0, exits = 0;
  void OnTriggerEnter(pm::Collider*) override { ++enters; }
  void OnTriggerStay(pm::Collider*) override { ++stays; }
  void OnTriggerExit(pm::Collider*) override { ++exits; }
};

struct Walker {
  pm::Node* node;
  Vector3 centre;
  float radius, speed, phase;
};

struct Floor {
  pm::Engine engine;
  std::vector<Walker> walkers;
  std::vector<pm::CharacterController*> controllers;
  float time = 0;

  Floor() {
    pm::Scene& scene = engine.activeScene();
    // 300 volumes: a 20 x 15 lattice of pads 3 units apart, sizes varying.
    for (int i = 0; i < 300; ++i) {
      pm::Node* n = scene.CreateNode("Pad");
      n->SetPosition({(i % 20) * 3.0f - 30.0f, 0.5f, (i / 20) * 3.0f - 22.0f});
      n->SetEuler({0, (i % 7) * 13.0f, 0});
      if (i % 3 == 0) {
        auto* s = n->AddComponent<pm::SphereCollider>();
        s->radius = 0.8f + 0.1f * (i % 4);
        s->isTrigger = true;
      } else {
        auto* b = n->AddComponent<pm::BoxCollider>();
        b->size = {1.2f + 0.2f * (i % 5), 1.0f, 1.0f + 0.3f * (i % 3)};
        b->isTrigger = true;
      }
      n->AddComponent<Listener>();
    }
    // 60 bodies walking circles through the pads.
    for (int i = 0; i < 60; ++i) {
      pm::Node* n = scene.CreateNode("Body");
      if (i < 40) {
        auto* cc = n->AddComponent<pm::CharacterController>();
        cc->center = {0, 1, 0};
        controllers.push_back(cc);
      } else {
        n->AddComponent<pm::SphereCollider>()->radius = 0.2f;
        n->AddComponent<pm::Rigidbody>()->isKinematic = true;
      }
      n->AddComponent<Listener>();
      walkers.push_back(
          {n, {(i % 6) * 8.0f - 20.0f, 0, (i / 6) * 3.0f - 14.0f}, 3.0f + (i % 5), 3.0f + (i % 3), i * 0.37f});
    }
    // Walls for the controller moves and the rays.
    for (int i = 0; i < 40; ++i) {
      pm::Node* n = scene.CreateNode("Wall");
      n->tag = "Wall";
      n->SetPosition({(i % 8) * 7.5f - 28.0f, 1.0f, (i / 8) * 9.0f - 20.0f});
      n->AddComponent<pm::BoxCollider>()->size = {0.3f, 2.0f, 2.5f};
    }
    // 20 s: every walker has gone round its circle, through all its pads.
    for (int i = 0; i < 1000; ++i) Step();
  }

  Vector3 Where(const Walker& w) const {
    float a = w.phase + time * w.speed / w.radius;
    return w.centre + Vector3(std::cos(a), 0, std::sin(a)) * w.radius;
  }

  void MoveBodies() {
    time += pm::Time::kFixedStep;
    for (auto& w : walkers) w.node->SetPosition(Where(w));
  }

  void Step() {
    MoveBodies();
    pm::PhysicsWorld::Get().AfterFixedUpdate();
  }
};

void BM_TriggerStep(benchmark::State& state) {
  Floor floor;
  long long before = bench::allocations.load();
  int64_t steps = 0;
  for (auto _ : state) {
    floor.Step();
    ++steps;
  }
  long long allocs = bench::allocations.load() - before;
  state.counters["allocs/step"] = static_cast<double>(allocs) / static_cast<double>(steps);
  if (allocs != 0) state.SkipWithError("heap allocation in a steady-state step");
  state.counters["pairs"] = static_cast<double>(pm::PhysicsWorld::Get().pairCount());
  state.counters["triggers"] = static_cast<double>(pm::PhysicsWorld::Get().triggerCount());
}
BENCHMARK(BM_TriggerStep)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);

// The game's fixed-step moves: 40 controllers walking and pushed down.
void BM_ControllerMoves(benchmark::State& state) {
  Floor floor;
  float t = 0;
  for (auto _ : state) {
    t += pm::Time::kFixedStep;
    for (size_t i = 0; i < floor.controllers.size(); ++i) {
      float a = t + static_cast<float>(i);
      floor.controllers[i]->Move(Vector3(std::cos(a), 0, std::sin(a)) * 0.1f);
      floor.controllers[i]->Move({0, -9.8f * pm::Time::kFixedStep, 0});
    }
  }
}
BENCHMARK(BM_ControllerMoves)->Unit(benchmark::kMicrosecond);

// Every animal looking 2 units ahead for a wall.
void BM_WallRays(benchmark::State& state) {
  Floor floor;
  auto& world = pm::PhysicsWorld::Get();
  int hits = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < floor.walkers.size(); ++i) {
      float a = static_cast<float>(i) * 0.7f;
      pm::RaycastHit hit;
      if (world.Raycast(floor.walkers[i].node->position() + Vector3(0, 0.5f, 0), {std::cos(a), 0, std::sin(a)}, 2.0f,
                        hit))
        ++hits;
    }
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_WallRays)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
