// 40 agents re-planning on an 80 x 80 grid (a 20 x 20 restaurant floor with
// cells of 0.25): one full re-plan of all agents, each to a new destination.
// Also a single path search, the agents' walking per frame, a bake, and a
// bake again after one table rises or goes.
// A re-plan must allocate nothing once warm: the benchmark fails otherwise.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "FixedIterations.h"

#include <cstdlib>
#include <numeric>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavPathfinder.h"
#include "platform/nav/NavSystem.h"

namespace {

using pm::NavBox;
using pm::Vector3;

const pm::Aabb kFloor{{-10, 0, -10}, {10, 3, 10}};

// A kitchen behind a wall with two doors, counters, machines and 16 tables.
std::vector<NavBox> Restaurant() {
  std::vector<NavBox> boxes = {
      {{-6, 1, 2}, {8, 2, 0.3f}},  // kitchen wall, door at x = -1.5 .. 0.5
      {{6, 1, 2}, {7, 2, 0.3f}},   // kitchen wall, door at x = 1.5 .. 2.5
      {{-5, 0.5f, 6}, {6, 1, 1}},  // counter
      {{5, 0.5f, 7}, {1, 1, 4}},   // counter
      {{-8, 0.6f, 8}, {1.5f, 1.2f, 1.5f}}, {{0, 0.6f, 8}, {1.5f, 1.2f, 1.5f}, 30}, {{8, 0.6f, 4}, {1.5f, 1.2f, 1.5f}},
  };
  for (int i = 0; i < 16; ++i)
    boxes.push_back({{-7.5f + (i % 4) * 5.0f, 0.4f, -8 + (i / 4) * 2.6f}, {1.2f, 0.8f, 1.2f}, (i % 3) * 20.0f});
  return boxes;
}

// Walkable points spread over the floor, drawn once.
std::vector<Vector3> Spots(const pm::NavGrid& grid, int count, int seed) {
  pm::Random::InitState(seed);
  std::vector<Vector3> out;
  while (static_cast<int>(out.size()) < count) {
    Vector3 p(pm::Random::Range(-9.8f, 9.8f), 0, pm::Random::Range(-9.8f, 9.8f));
    if (grid.OnWalkable(p)) out.push_back(p);
  }
  return out;
}

struct Crowd {
  pm::Engine engine;
  std::vector<pm::NavAgent*> agents;
  std::vector<Vector3> targets;
  size_t nextTarget = 0;

  Crowd() {
    pm::NavSystem::Get().SetGrid(pm::NavGrid::Bake(kFloor, 0.25f, 0.4f, Restaurant()));
    const pm::NavGrid& grid = *pm::NavSystem::Get().grid();
    targets = Spots(grid, 4096, 7);
    std::vector<Vector3> starts = Spots(grid, 40, 11);
    for (const Vector3& s : starts) {
      pm::Node* n = engine.activeScene().CreateNode("Npc");
      n->SetPosition(s);
      agents.push_back(n->AddComponent<pm::NavAgent>());
    }
    // Agent i meets the targets i, i + 40, ... (mod 4096): after one whole
    // round every path has been planned once, and every buffer has its size.
    for (size_t i = 0; i < targets.size() / std::gcd(targets.size(), agents.size()); ++i) ReplanAll();
  }
  void ReplanAll() {
    for (pm::NavAgent* a : agents) {
      a->SetDestination(targets[nextTarget]);
      nextTarget = (nextTarget + 1) % targets.size();
    }
  }
};

void BM_ReplanAllAgents(benchmark::State& state) {
  Crowd crowd;
  long long before = bench::allocations.load();
  int64_t rounds = 0;
  for (auto _ : state) {
    crowd.ReplanAll();
    ++rounds;
  }
  long long allocs = bench::allocations.load() - before;
  state.counters["allocs/replan"] = static_cast<double>(allocs) / static_cast<double>(rounds);
  if (allocs != 0) state.SkipWithError("heap allocation in a steady-state re-plan");
  const pm::NavGrid& g = *pm::NavSystem::Get().grid();
  state.counters["cells"] = g.cellCount();
  state.counters["walkable"] = static_cast<double>(g.walkableCount());
}
BENCHMARK(BM_ReplanAllAgents)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);

// One search across the whole floor, round the kitchen wall.
void BM_LongPath(benchmark::State& state) {
  pm::NavGrid grid = pm::NavGrid::Bake(kFloor, 0.25f, 0.4f, Restaurant());
  pm::NavPathfinder finder;
  std::vector<Vector3> corners;
  bool partial = false;
  for (auto _ : state) {
    finder.FindPath(grid, {-9, 0, 9}, {9, 0, -9}, corners, partial);
    benchmark::DoNotOptimize(corners.data());
  }
  state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_LongPath)->Unit(benchmark::kMicrosecond);

// The agents' share of one frame while they walk.
void BM_WalkFrame(benchmark::State& state) {
  Crowd crowd;
  int frames = 0;
  for (auto _ : state) {
    crowd.engine.Frame(1.0f / 60.0f);
    if (++frames % 120 == 0) crowd.ReplanAll();
  }
}
BENCHMARK(BM_WalkFrame)->Unit(benchmark::kMicrosecond);

void BM_Bake(benchmark::State& state) {
  std::vector<NavBox> boxes = Restaurant();
  for (auto _ : state) {
    pm::NavGrid grid = pm::NavGrid::Bake(kFloor, 0.25f, 0.4f, boxes);
    benchmark::DoNotOptimize(grid.cellCount());
  }
}
BENCHMARK(BM_Bake)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);

// A table rises, or goes again, and the grid is baked again in place.
void BM_RebakeOneTable(benchmark::State& state) {
  std::vector<pm::WorldShape> shapes;
  for (const NavBox& b : Restaurant())
    shapes.push_back(pm::WorldShape::Box(b.center, pm::Quat::Euler(0, b.yaw, 0), b.size * 0.5f));
  pm::NavGrid::Settings settings;
  pm::NavGrid grid = pm::NavGrid::Bake(kFloor, settings, shapes);
  const pm::WorldShape table = shapes.back();
  bool up = true;
  for (auto _ : state) {
    if (up)
      shapes.pop_back();
    else
      shapes.push_back(table);
    up = !up;
    grid.Rebake(shapes);
    benchmark::DoNotOptimize(grid.walkableCount());
  }
}
BENCHMARK(BM_RebakeOneTable)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);

}  // namespace

BENCHMARK_MAIN();
