#include <algorithm>
#include <random>

#include "NavFixture.h"
#include "platform/engine/Log.h"
#include "platform/nav/NavPathfinder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

using namespace pm;

namespace {
struct NavGridTest : NavFixture {};

bool WalkableAt(const NavGrid& g, const Vector3& p) { return g.OnWalkable(p); }
}  // namespace

TEST_F(NavGridTest, CellsCloserThanTheAgentRadiusToAnObstacleAreBlocked) {
  // A 2 x 2 counter at the origin; its faces are at +-1.
  NavGrid g = Grid({{{0, 0.5f, 0}, {2, 1, 2}}});
  EXPECT_EQ(g.width(), 80);
  EXPECT_EQ(g.depth(), 80);
  struct Case {
    Vector3 p;
    bool walkable;
  };
  // Cell centres sit at odd multiples of 0.125.
  const Case cases[] = {
      {{0.125f, 0, 0.125f}, false},  // on the counter
      {{1.125f, 0, 0.125f}, false},  // 0.125 from its face
      {{1.375f, 0, 0.125f}, false},  // 0.375 from its face
      {{1.625f, 0, 0.125f}, true},   // 0.625 from its face
      {{1.375f, 0, 1.375f}, true},   // off the corner: 0.53 away
      {{1.125f, 0, 1.125f}, false},  // off the corner: 0.18 away
      {{9.875f, 0, 9.875f}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(WalkableAt(g, c.p), c.walkable) << c.p.x << ", " << c.p.z;
  EXPECT_FALSE(WalkableAt(g, {12, 0, 0})) << "off the grid";
}

TEST_F(NavGridTest, BakesFromTheSolidCollidersThatStandInTheWay) {
  struct Case {
    const char* name;
    bool trigger;
    bool controller;
    Vector3 center, size;
    bool blocks;
  };
  const Case cases[] = {
      {"counter", false, false, {0, 0.5f, 0}, {2, 1, 2}, true},
      {"trigger pad", true, false, {0, 0.05f, 0}, {2, 0.1f, 2}, false},
      {"floor slab", false, false, {0, -0.5f, 0}, {20, 1, 20}, false},
      {"sign overhead", false, false, {0, 3, 0}, {2, 1, 2}, false},
      {"character", false, true, {0, 1, 0}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    Node* n = e.activeScene().CreateNode(c.name);
    n->SetPosition(c.center);
    if (c.controller) {
      n->AddComponent<CharacterController>();
    } else {
      auto* b = n->AddComponent<BoxCollider>();
      b->size = c.size;
      b->isTrigger = c.trigger;
    }
    NavGrid g = NavGrid::Bake(Floor(), kCell, kRadius);
    EXPECT_EQ(!WalkableAt(g, {0.125f, 0, 0.125f}), c.blocks);
  }
  // What moves is no obstacle, nor anything it carries.
  Node* npc = engine.activeScene().CreateNode("Npc");
  npc->AddComponent<NavAgent>();
  Node* tray = npc->CreateChild("Tray");
  tray->AddComponent<BoxCollider>()->size = {2, 2, 2};
  tray->SetPosition({0, 1, 0});
  EXPECT_TRUE(WalkableAt(NavGrid::Bake(Floor(), kCell, kRadius), {0.125f, 0, 0.125f}));
  // Round obstacles cast round shadows.
  Node* post = engine.activeScene().CreateNode("Post");
  post->SetPosition({3, 1, 0});
  post->AddComponent<SphereCollider>()->radius = 1.0f;
  NavGrid g = NavGrid::Bake(Floor(), kCell, kRadius);
  EXPECT_FALSE(WalkableAt(g, {4.125f, 0, 0.125f}));
  EXPECT_TRUE(WalkableAt(g, {4.125f, 0, 1.125f}));
}

TEST_F(NavGridTest, WallsSplitTheFloorIntoRegions) {
  // A closed pen: four walls around (5, 5).
  NavGrid g = Grid(
      {{{5, 1, 3}, {4, 2, 0.2f}}, {{5, 1, 7}, {4, 2, 0.2f}}, {{3, 1, 5}, {0.2f, 2, 4}}, {{7, 1, 5}, {0.2f, 2, 4}}});
  int inside = g.CellAt({5.125f, 0, 5.125f});
  int outside = g.CellAt({-5.125f, 0, -5.125f});
  ASSERT_TRUE(g.Walkable(inside));
  ASSERT_TRUE(g.Walkable(outside));
  EXPECT_NE(g.Region(inside), g.Region(outside));
  EXPECT_EQ(g.Region(outside), g.Region(g.CellAt({9.875f, 0, 9.875f})));
  // The nearest cell of the outside region to the pen's middle lies just outside a wall.
  int near = g.NearestWalkable({5, 0, 5}, g.Region(outside));
  ASSERT_GE(near, 0);
  Vector3 c = g.CellCenter(near);
  EXPECT_NEAR(std::max(std::fabs(c.x - 5), std::fabs(c.z - 5)), 2.1f + kRadius + kCell * 0.5f, kCell);
}

// A place to keep out of is blocked with its own clearance; the rest of the
// grid stays as baked, and a keep-out band across the floor splits it.
TEST_F(NavGridTest, MoreObstaclesBlockTheirOwnClearanceAndSplitRegionsAgain) {
  NavGrid base = Grid({{{-6, 0.5f, -6}, {2, 1, 2}}});
  WorldShape bin = WorldShape::Box({4, 1, 0}, Quat::Identity(), {1, 1, 1});  // faces at x 3..5
  NavGrid g = base.WithObstacles(std::span(&bin, 1), 1.0f);
  EXPECT_FALSE(WalkableAt(g, {4.125f, 0, 0.125f}));
  EXPECT_FALSE(WalkableAt(g, {5.875f, 0, 0.125f})) << "0.875 from the face, inside the clearance";
  EXPECT_TRUE(WalkableAt(g, {6.125f, 0, 0.125f}));
  EXPECT_TRUE(WalkableAt(base, {5.875f, 0, 0.125f})) << "the grid it came from is left as it was";
  EXPECT_FALSE(WalkableAt(g, {-6.125f, 0, -6.125f})) << "the baked obstacle stays";
  EXPECT_EQ(g.Region(g.CellAt({9.875f, 0, 9.875f})), g.Region(g.CellAt({-9.875f, 0, -9.875f})));
  WorldShape band = WorldShape::Box({0, 1, 0}, Quat::Identity(), {10, 1, 0.5f});
  NavGrid split = base.WithObstacles(std::span(&band, 1), 0.5f);
  EXPECT_NE(split.Region(split.CellAt({0.125f, 0, 5.125f})), split.Region(split.CellAt({0.125f, 0, -5.125f})));
  // The path search reads the new flags: a way across goes round the bin.
  NavPathfinder finder;
  std::vector<Vector3> corners;
  bool partial = false;
  ASSERT_TRUE(finder.FindPath(g, {0, 0, 0.1f}, {8, 0, 0.1f}, corners, partial));
  EXPECT_FALSE(partial);
  for (size_t i = 1; i < corners.size(); ++i)
    for (float t = 0; t <= 1.0f; t += 0.05f) {
      Vector3 p = glm::mix(corners[i - 1], corners[i], t);
      float dx = std::max(std::fabs(p.x - 4) - 1, 0.0f), dz = std::max(std::fabs(p.z) - 1, 0.0f);
      EXPECT_GT(std::hypot(dx, dz), 1.0f - kCell) << p.x << ", " << p.z;
    }
}

TEST_F(NavGridTest, LineOfSightNeedsOpenCellsAndCutsNoCorner) {
  NavGrid g = Grid({{{0, 1, 0}, {2, 2, 2}}});
  EXPECT_TRUE(g.LineOfSight({-9, 0, -5}, {9, 0, -5}));
  EXPECT_FALSE(g.LineOfSight({-9, 0, 0.1f}, {9, 0, 0.1f}));
  EXPECT_FALSE(g.LineOfSight({-9, 0, 1.2f}, {9, 0, 1.2f})) << "within the agent radius of the counter";
  // Unit cells that touch only at a corner: no way through, by sight or by step.
  std::vector<NavBox> blocks = {{{1.5f, 0.5f, 0.5f}, {1, 1, 1}}, {{0.5f, 0.5f, 1.5f}, {1, 1, 1}}};
  NavGrid c = NavGrid::Bake({{0, 0, 0}, {2, 1, 2}}, 1.0f, 0.0f, blocks);
  ASSERT_TRUE(c.Walkable(0, 0));
  ASSERT_TRUE(c.Walkable(1, 1));
  ASSERT_FALSE(c.Walkable(1, 0));
  EXPECT_FALSE(c.LineOfSight({0.5f, 0, 0.5f}, {1.5f, 0, 1.5f}));
  EXPECT_NE(c.Region(c.Index(0, 0)), c.Region(c.Index(1, 1)));
}

namespace {
// Distance between the segment p-q and the square of cell (x, z), in cells.
float SegmentToCell(Vector2 p, Vector2 q, int x, int z) {
  Vector2 lo(static_cast<float>(x), static_cast<float>(z)), hi = lo + Vector2(1.0f);
  auto toBox = [&](Vector2 a) { return glm::length(a - glm::clamp(a, lo, hi)); };
  float best = std::min(toBox(p), toBox(q));
  for (Vector2 corner : {lo, hi, Vector2(lo.x, hi.y), Vector2(hi.x, lo.y)}) {
    Vector2 d = q - p;
    float t = glm::dot(d, d) > 0 ? std::clamp(glm::dot(corner - p, d) / glm::dot(d, d), 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::length(p + d * t - corner));
  }
  // Crossing the square: the slabs of both axes overlap along the segment.
  float t0 = 0, t1 = 1;
  for (int k = 0; k < 2; ++k) {
    float d = q[k] - p[k];
    if (std::fabs(d) < 1e-12f) {
      if (p[k] < lo[k] || p[k] > hi[k]) return best;
      continue;
    }
    float ta = (lo[k] - p[k]) / d, tb = (hi[k] - p[k]) / d;
    t0 = std::max(t0, std::min(ta, tb));
    t1 = std::min(t1, std::max(ta, tb));
  }
  return t0 <= t1 ? 0.0f : best;
}
}  // namespace

// Against the cells themselves: a clear sight line passes through walkable
// cells only, and a blocked one comes within a hair of a blocked cell (or
// leaves the grid). Random floors, both ways along rows and columns.
TEST_F(NavGridTest, LineOfSightAgreesWithTheCellsItCrosses) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> coord(-9.99f, 9.99f), extent(0.3f, 3.0f), yaw(0, 90);
  int clear = 0, blocked = 0;
  for (int floor = 0; floor < 8; ++floor) {
    std::vector<NavBox> boxes;
    for (int i = 0; i < 12; ++i)
      boxes.push_back({{coord(rng), 1, coord(rng)}, {extent(rng), 2, extent(rng)}, yaw(rng)});
    float cell = floor % 2 ? 0.3f : kCell;
    NavGrid g = NavGrid::Bake(Floor(), cell, kRadius, boxes);
    for (int i = 0; i < 400; ++i) {
      Vector3 a(coord(rng), 0, coord(rng)), b = a + Vector3(coord(rng), 0, coord(rng)) * (i % 3 ? 0.3f : 1.0f);
      b = glm::clamp(b, Vector3(-9.99f), Vector3(9.99f));
      Vector2 p((a.x + 10) / cell, (a.z + 10) / cell), q((b.x + 10) / cell, (b.z + 10) / cell);
      bool sees = g.LineOfSight(a, b);
      EXPECT_EQ(sees, g.LineOfSight(b, a));
      float nearestBlocked = 1e9f;
      for (int z = -1; z <= g.depth(); ++z)
        for (int x = -1; x <= g.width(); ++x)
          if (!g.Walkable(x, z)) nearestBlocked = std::min(nearestBlocked, SegmentToCell(p, q, x, z));
      if (sees) {
        ++clear;
        EXPECT_GT(nearestBlocked, 0.0f) << "floor " << floor << " segment " << i;
      } else {
        ++blocked;
        EXPECT_LT(nearestBlocked, 1e-3f) << "floor " << floor << " segment " << i;
      }
    }
  }
  EXPECT_GT(clear, 300);
  EXPECT_GT(blocked, 300);
}

namespace {
WorldShape Upright(Vector3 center, Vector3 size, float yaw = 0) {
  return WorldShape::Box(center, Quat::Euler(0, yaw, 0), size * 0.5f);
}
NavGrid::Settings Cells(float cell) {
  NavGrid::Settings s;
  s.cellSize = cell;
  s.agentRadius = NavFixture::kRadius;
  return s;
}
}  // namespace

// A grid baked again after obstacles came, went or moved is the grid a full
// bake of the new obstacles makes: cells, regions (numbered alike), jumps
// and runs, whatever the change splits, joins or reaches across.
TEST_F(NavGridTest, BakingAgainMakesWhatAFullBakeMakes) {
  const WorldShape pen[] = {Upright({5, 1, 3}, {4, 2, 0.2f}), Upright({5, 1, 7}, {4, 2, 0.2f}),
                            Upright({3, 1, 5}, {0.2f, 2, 4}), Upright({7, 1, 5}, {0.2f, 2, 4.5f})};
  const WorldShape counter = Upright({-4, 0.5f, -4}, {2, 1, 2});
  struct Case {
    const char* name;
    std::vector<WorldShape> before, after;
  };
  const Case cases[] = {
      {"one added", {counter}, {counter, Upright({2, 1, -6}, {1, 2, 3})}},
      {"one removed", {counter, Upright({2, 1, -6}, {1, 2, 3})}, {counter}},
      {"one moved a little", {counter}, {Upright({-3.8f, 0.5f, -4.1f}, {2, 1, 2})}},
      {"one turned", {counter}, {Upright({-4, 0.5f, -4}, {2, 1, 2}, 30)}},
      {"one grown where it stands", {counter}, {Upright({-4, 0.5f, -4}, {3, 1, 2})}},
      {"a post thickened",
       {WorldShape::Swept({0, 1, 0}, {0, 1, 0}, 0.5f)},
       {WorldShape::Swept({0, 1, 0}, {0, 1, 0}, 1.0f)}},
      {"the last wall closes a pen", {pen[0], pen[1], pen[2]}, {pen[0], pen[1], pen[2], pen[3]}},
      {"a wall of a pen goes", {pen[0], pen[1], pen[2], pen[3], counter}, {pen[1], pen[2], pen[3], counter}},
      {"a post and a swept capsule",
       {counter},
       {counter, WorldShape::Swept({0, 1, 0}, {0, 1, 0}, 1.0f), WorldShape::Swept({-8, 0.5f, 6}, {-5, 0.5f, 9}, 0.5f)}},
      {"in a corner, past the edge", {}, {Upright({9.5f, 1, -9.5f}, {3, 2, 3})}},
      {"two far apart", {counter}, {Upright({-9, 1, 9}, {1, 2, 1}), counter, Upright({9, 1, -9}, {1, 2, 1})}},
      {"a row across the floor", {}, {Upright({0, 1, 1}, {20, 2, 0.5f})}},
      {"the same obstacles in another order", {pen[0], counter, pen[1]}, {pen[1], pen[0], counter}},
      {"too low and too high to count",
       {counter},
       {counter, Upright({0, 0.05f, 0}, {3, 0.1f, 3}), Upright({0, 4, 0}, {3, 1, 3})}},
      {"all gone", {pen[0], pen[1], counter}, {}},
  };
  for (float cell : {kCell, 0.3f})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (cell == kCell ? "" : ", cells of 0.3"));
      NavGrid again = NavGrid::Bake(Floor(), Cells(cell), c.before);
      again.Rebake(c.after);
      NavGrid full = NavGrid::Bake(Floor(), Cells(cell), c.after);
      EXPECT_TRUE(again.SameCells(full));
      EXPECT_EQ(again.walkableCount(), full.walkableCount());
    }
}

// Many changes in a row, each baked again on the last: random boxes come, go
// and move about a crowded floor.
TEST_F(NavGridTest, BakingAgainAndAgainStaysAFullBake) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> coord(-9.5f, 9.5f), extent(0.2f, 4.0f), yaw(0, 90);
  auto box = [&] { return Upright({coord(rng), 1, coord(rng)}, {extent(rng), 2, extent(rng)}, yaw(rng)); };
  std::vector<WorldShape> boxes;
  for (int i = 0; i < 16; ++i) boxes.push_back(box());
  NavGrid again = NavGrid::Bake(Floor(), Cells(kCell), boxes);
  for (int step = 0; step < 40; ++step) {
    SCOPED_TRACE(step);
    size_t i = rng() % boxes.size();
    if (step % 3 == 0)
      boxes.push_back(box());
    else if (step % 3 == 1)
      boxes.erase(boxes.begin() + static_cast<ptrdiff_t>(i));
    else
      boxes[i] = Upright(boxes[i].center + Vector3(coord(rng), 0, coord(rng)) * 0.1f, boxes[i].half * 2.0f);
    again.Rebake(boxes);
    ASSERT_TRUE(again.SameCells(NavGrid::Bake(Floor(), Cells(kCell), boxes)));
  }
}

// A map baking its grid again after a station rises: the grid follows the
// colliders as they are now, and agents hear of the change.
TEST_F(NavGridTest, TheNavSystemBakesAgainOnlyForTheSameBoundsAndOwner) {
  Node* table = engine.activeScene().CreateNode("Table");
  table->SetPosition({2, 0.5f, 2});
  table->AddComponent<BoxCollider>()->size = {2, 1, 2};
  NavSystem& nav = NavSystem::Get();
  nav.Bake(Floor(), Cells(kCell), &engine.activeScene());
  ASSERT_NE(nav.grid(), nullptr);
  EXPECT_FALSE(nav.grid()->OnWalkable({2, 0, 2}));
  table->SetPosition({-3, 0.5f, -3});
  uint32_t version = nav.version();
  nav.Bake(Floor(), Cells(kCell), &engine.activeScene());
  EXPECT_GT(nav.version(), version);
  EXPECT_TRUE(nav.grid()->OnWalkable({2, 0, 2}));
  EXPECT_FALSE(nav.grid()->OnWalkable({-3, 0, -3}));
  EXPECT_TRUE(nav.grid()->SameCells(NavGrid::Bake(Floor(), Cells(kCell))));
  // Other bounds: a grid of their own.
  const Aabb smaller{{-5, 0, -5}, {5, 3, 5}};
  nav.Bake(smaller, Cells(kCell), &engine.activeScene());
  EXPECT_EQ(nav.grid()->width(), 40);
  EXPECT_TRUE(nav.grid()->SameCells(NavGrid::Bake(smaller, Cells(kCell))));
}

TEST_F(NavGridTest, BadSettingsAreRefusedWithAClearError) {
  struct Case {
    Aabb bounds;
    float cell, radius;
    const char* expect;
  };
  const Case cases[] = {
      {Floor(), 0, 0.4f, "cell size must be above 0"},
      {Floor(), 0.25f, -1, "agent radius not negative"},
      {{{0, 0, 0}, {0, 1, 5}}, 0.25f, 0.4f, "bounds have no area"},
      {{{-1e4f, 0, -1e4f}, {1e4f, 1, 1e4f}}, 0.25f, 0.4f, "too many"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    NavGrid g = NavGrid::Bake(c.bounds, c.cell, c.radius, std::span<const NavBox>());
    EXPECT_TRUE(g.empty());
    EXPECT_TRUE(log.Contains(c.expect, LogLevel::Error)) << c.expect;
  }
}
