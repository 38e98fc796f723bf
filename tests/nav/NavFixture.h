/*
 * Puts agents on a baked floor and steps the engine so that tests can watch them walk. Use hands a
 * grid to the shared NavSystem, Agent places walkers in the active scene, and Run advances both by
 * whole frames.
 */
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavSystem.h"

// A 20 x 20 floor from (-10, -10) to (10, 10), cells of 0.25, agents 0.4 wide.
struct NavFixture : ::testing::Test {
  pm::Engine engine;
  static constexpr float kCell = 0.25f;
  static constexpr float kRadius = 0.4f;

  static pm::Aabb Floor() { return {{-10, 0, -10}, {10, 3, 10}}; }
  static pm::NavGrid Grid(const std::vector<pm::NavBox>& boxes) {
    return pm::NavGrid::Bake(Floor(), kCell, kRadius, boxes);
  }
  void Use(const std::vector<pm::NavBox>& boxes) { pm::NavSystem::Get().SetGrid(Grid(boxes)); }

  pm::NavAgent* Agent(const pm::Vector3& at, float speed = 3.0f) {
    pm::Node* n = engine.activeScene().CreateNode("Agent");
    n->SetPosition(at);
    auto* a = n->AddComponent<pm::NavAgent>();
    a->speed = speed;
    return a;
  }
  // Frames of 1/60 s; calls `each` after every frame.
  template <class F>
  void Run(float seconds, F&& each) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none:
    // 0.55 s gives 33 frames.
    int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine.Frame(1.0f / 60.0f);
      each();
    }
  }
  void Run(float seconds) {
    Run(seconds, [] {});
  }
};

// Inside a box grown by `margin` (seen from above).
inline bool InsideFootprint(const pm::NavBox& b, const pm::Vector3& p, float margin) {
  // Turning the offset back by the box's yaw lets the test below compare along the box's own axes.
  pm::Vector3 local = glm::inverse(pm::Quat::Euler(0, b.yaw, 0)) * (p - b.center);
  // Sizes are full widths, hence the halves: 0.4 wide with margin 0.1 reaches 0.3 from the centre,
  // edge excluded.
  return std::fabs(local.x) < b.size.x * 0.5f + margin && std::fabs(local.z) < b.size.z * 0.5f + margin;
}
