#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "platform/physics/SpatialGrid.h"

using namespace pm;

namespace {
// Boxes wandering over a floor, some taking big jumps, some leaving and
// coming back; ids are slots, so a box is a position in `boxes`.
struct Wanderers {
  std::mt19937 rng{42};
  std::vector<Aabb> boxes;
  std::vector<bool> placed;
  SpatialGrid grid;

  static Aabb BoxAt(Vector3 c, float half) { return {c - Vector3(half), c + Vector3(half)}; }
  float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

  void Step() {
    for (uint32_t id = 0; id < boxes.size(); ++id) {
      float roll = U(0, 1);
      if (roll < 0.02f) {
        placed[id] = !placed[id];
        if (placed[id])
          grid.Set(id, boxes[id]);
        else
          grid.Remove(id);
        continue;
      }
      if (!placed[id]) continue;
      Vector3 c = (boxes[id].min + boxes[id].max) * 0.5f;
      float half = (boxes[id].max.x - boxes[id].min.x) * 0.5f;
      if (roll < 0.05f)
        c = {U(-30, 30), 0, U(-30, 30)};  // a jump
      else
        c += Vector3(U(-0.2f, 0.2f), 0, U(-0.2f, 0.2f));  // the usual small move
      boxes[id] = BoxAt(c, half);
      grid.Set(id, boxes[id]);
    }
  }
  std::set<uint32_t> Touching(const Aabb& q) const {
    std::set<uint32_t> out;
    for (uint32_t id = 0; id < boxes.size(); ++id)
      if (placed[id] && boxes[id].Overlaps(q)) out.insert(id);
    return out;
  }
};
}  // namespace

// A query reports every box touching it; through a cache kept between steps
// (as a body keeps one for its cells) it reports what a fresh query would.
TEST(SpatialGridTest, QueriesFindEveryTouchingBoxWithOrWithoutACache) {
  Wanderers w;
  for (int i = 0; i < 300; ++i) {
    float half = i % 10 == 0 ? 9.0f : w.U(0.2f, 1.5f);  // a few span many cells
    w.boxes.push_back(Wanderers::BoxAt({w.U(-30, 30), 0, w.U(-30, 30)}, half));
    w.placed.push_back(true);
    w.grid.Set(static_cast<uint32_t>(i), w.boxes.back());
  }
  struct Probe {
    Vector3 at;
    SpatialGrid::CachedQuery cache;
  };
  std::vector<Probe> probes;
  for (int i = 0; i < 40; ++i) probes.push_back({{w.U(-30, 30), 0, w.U(-30, 30)}, {}});
  auto check = [&](Probe& p, int step) {
    Aabb q = Wanderers::BoxAt(p.at, 0.5f);
    std::set<uint32_t> fresh, cached;
    w.grid.Query(q, [&](uint32_t id) { EXPECT_TRUE(fresh.insert(id).second) << "reported twice"; });
    w.grid.Query(w.grid.RangeOf(q), p.cache, [&](uint32_t id) { cached.insert(id); });
    ASSERT_EQ(cached, fresh) << "step " << step;
    std::set<uint32_t> touching = w.Touching(q);
    ASSERT_TRUE(std::includes(fresh.begin(), fresh.end(), touching.begin(), touching.end())) << "step " << step;
  };
  for (int step = 0; step < 300; ++step) {
    w.Step();
    for (auto& p : probes) {
      p.at += Vector3(w.U(-0.1f, 0.1f), 0, w.U(-0.1f, 0.1f));
      check(p, step);
    }
    // One change alone between two queries: a box leaves, comes back, moves.
    uint32_t id = static_cast<uint32_t>(step % w.boxes.size());
    if (!w.placed[id]) continue;
    Probe& near = probes[static_cast<size_t>(step) % probes.size()];
    w.boxes[id] = Wanderers::BoxAt(near.at, 0.3f);
    w.grid.Set(id, w.boxes[id]);
    check(near, step);
    w.placed[id] = false;
    w.grid.Remove(id);
    check(near, step);
    w.placed[id] = true;
    w.grid.Set(id, w.boxes[id]);
    check(near, step);
  }
}

// Boxes on cell edges and at absurd coordinates still land in a finite range.
TEST(SpatialGridTest, EdgesAndAbsurdCoordinatesGiveSoundRanges) {
  SpatialGrid grid(2.0f);
  struct Case {
    Aabb box;
    SpatialGrid::Range expect;
  };
  const Case cases[] = {
      {{{0, 0, 0}, {2, 0, 2}}, {0, 0, 1, 1}},
      {{{-0.001f, 0, -2}, {1.999f, 0, -0.001f}}, {-1, -1, 0, -1}},
      {{{-1e30f, 0, 0}, {1e30f, 0, 1}}, {-1000000, 0, 1000000, 0}},
      {{{NAN, 0, 0}, {1, 0, 1}}, {-1000000, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SpatialGrid::Range r = grid.RangeOf(c.box);
    EXPECT_EQ(r, c.expect) << r.x0 << " " << r.z0 << " " << r.x1 << " " << r.z1;
  }
  // A box moved by a hair across a cell edge is found in its new cell.
  grid.Set(7, {{0.5f, 0, 0.5f}, {1.9999f, 0, 1}});
  grid.Set(7, {{0.5f, 0, 0.5f}, {2.0001f, 0, 1}});
  bool found = false;
  grid.Query(Aabb{{2.5f, 0, 0.5f}, {3, 0, 1}}, [&](uint32_t id) { found = found || id == 7; });
  EXPECT_TRUE(found);
}
