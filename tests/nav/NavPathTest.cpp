#include <queue>
#include <random>

#include "NavFixture.h"
#include "platform/nav/NavPathfinder.h"

using namespace pm;

namespace {
struct NavPathTest : NavFixture {
  NavPathfinder finder;
  std::vector<Vector3> corners;
  bool partial = false;

  float Length() const {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += Vec::Distance(corners[i - 1], corners[i]);
    return sum;
  }
};
}  // namespace

TEST_F(NavPathTest, OpenFloorIsOneStraightLeg) {
  NavGrid g = Grid({});
  ASSERT_TRUE(finder.FindPath(g, {-8, 0, -7}, {6.3f, 0, 5.1f}, corners, partial));
  EXPECT_FALSE(partial);
  ASSERT_EQ(corners.size(), 2u);
  EXPECT_EQ(corners.front(), Vector3(-8, 0, -7));
  EXPECT_EQ(corners.back(), Vector3(6.3f, 0, 5.1f));
}

// Around a wall between start and goal: the smoothed path keeps clear of it,
// bends at few corners and is close to the shortest way round.
TEST_F(NavPathTest, PathGoesAroundAnObstacle) {
  struct Case {
    const char* name;
    NavBox wall;
    Vector3 from, to;
    float shortest;  // round the wall's end, kept the agent radius away
  };
  const Case cases[] = {
      {"long wall across", {{0, 1, 0}, {0.4f, 2, 12}, 0}, {-5, 0, 0}, {5, 0, 0}, 16.4f},
      {"turned wall", {{0, 1, 0}, {0.4f, 2, 12}, 30}, {-5, 0, 1}, {5, 0, -1}, 16.3f},
      {"block near the goal", {{3, 1, 0}, {2, 2, 2}, 0}, {-7, 0, 0.2f}, {5, 0, 0.2f}, 12.7f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NavGrid g = Grid({c.wall});
    ASSERT_TRUE(finder.FindPath(g, c.from, c.to, corners, partial));
    EXPECT_FALSE(partial);
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LE(corners.size(), 5u);
    EXPECT_EQ(corners.front(), c.from);
    EXPECT_EQ(corners.back(), c.to);
    for (size_t i = 1; i < corners.size(); ++i) {
      // Every leg stays clear of the wall (sampled every 5 cm).
      for (float t = 0; t <= 1.0f; t += 0.01f) {
        Vector3 p = Vec::Lerp(corners[i - 1], corners[i], t);
        ASSERT_FALSE(InsideFootprint(c.wall, p, kRadius - kCell)) << "leg " << i << " at t=" << t;
      }
    }
    EXPECT_GT(Length(), Vec::Distance(c.from, c.to));
    EXPECT_LT(Length(), c.shortest * 1.06f);
  }
}

TEST_F(NavPathTest, UnreachableGoalEndsAtTheNearestReachableCell) {
  // A closed pen around (5, 5); the goal is inside, the start outside.
  NavGrid g = Grid(
      {{{5, 1, 3}, {4, 2, 0.2f}}, {{5, 1, 7}, {4, 2, 0.2f}}, {{3, 1, 5}, {0.2f, 2, 4}}, {{7, 1, 5}, {0.2f, 2, 4}}});
  ASSERT_TRUE(finder.FindPath(g, {-5, 0, 5}, {5, 0, 5}, corners, partial));
  EXPECT_TRUE(partial);
  // Just outside a wall (outer faces 2.1 from the middle), across from the goal.
  Vector3 d = glm::abs(corners.back() - Vector3(5, 0, 5));
  EXPECT_NEAR(std::max(d.x, d.z), 2.1f + kRadius + kCell * 0.5f, 1e-4);
  EXPECT_NEAR(std::min(d.x, d.z), kCell * 0.5f, 1e-4);

  // A goal inside an obstacle or off the grid works the same way.
  ASSERT_TRUE(finder.FindPath(g, {-5, 0, 0}, {-5, 0, 30}, corners, partial));
  EXPECT_TRUE(partial);
  EXPECT_NEAR(corners.back().z, 10 - kCell * 0.5f, 1e-4);
}

TEST_F(NavPathTest, StartInsideTheClearanceLeavesByTheNearestCell) {
  NavGrid g = Grid({{{0, 1, 0}, {2, 2, 2}}});
  // 0.1 from the counter's face: not a walkable cell.
  ASSERT_TRUE(finder.FindPath(g, {1.1f, 0, 0}, {5, 0, 0}, corners, partial));
  EXPECT_FALSE(partial);
  EXPECT_EQ(corners.front(), Vector3(1.1f, 0, 0));
  EXPECT_EQ(corners.back(), Vector3(5, 0, 0));
}

// An agent put down beside the floor: nothing is in sight from off the grid,
// so it first steps onto the floor by the cell nearest to it (the path's
// next cell), then goes round the wall.
TEST_F(NavPathTest, StartOffTheFloorStepsOntoTheNearestCell) {
  NavGrid g = Grid({{{-5, 1, 0}, {0.4f, 2, 12}}});
  Vector3 from(-12, 0, 0.1f);
  ASSERT_TRUE(finder.FindPath(g, from, {5, 0, 0}, corners, partial));
  EXPECT_FALSE(partial);
  ASSERT_GE(corners.size(), 4u);
  EXPECT_EQ(corners.front(), from);
  Vector3 step = corners[1] - g.CellCenter(g.NearestWalkable(from));
  EXPECT_LE(std::max(std::fabs(step.x), std::fabs(step.z)), kCell + 1e-5f);
  EXPECT_TRUE(g.OnWalkable(corners[1]));
  EXPECT_EQ(corners.back(), Vector3(5, 0, 0));
  for (size_t i = 1; i + 1 < corners.size(); ++i) EXPECT_TRUE(g.LineOfSight(corners[i], corners[i + 1])) << i;
}

TEST_F(NavPathTest, NoWalkableCellAtAllIsNoPath) {
  NavGrid g = Grid({{{0, 1, 0}, {30, 2, 30}}});
  EXPECT_FALSE(finder.FindPath(g, {0, 0, 0}, {5, 0, 0}, corners, partial));
  EXPECT_TRUE(corners.empty());
}

namespace {
// Plain Dijkstra over the same moves: 8 neighbours, diagonals only past two open cells.
float ShortestGridLength(const NavGrid& g, int start, int goal) {
  std::vector<float> dist(static_cast<size_t>(g.cellCount()), 1e30f);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> q;
  dist[start] = 0;
  q.push({0, start});
  while (!q.empty()) {
    auto [d, c] = q.top();
    q.pop();
    if (d > dist[c]) continue;
    if (c == goal) return d * g.cellSize();
    int x = g.X(c), z = g.Z(c);
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dz == 0) || !g.Walkable(x + dx, z + dz)) continue;
        if (dx != 0 && dz != 0 && (!g.Walkable(x + dx, z) || !g.Walkable(x, z + dz))) continue;
        float nd = d + (dx != 0 && dz != 0 ? std::sqrt(2.0f) : 1.0f);
        int n = g.Index(x + dx, z + dz);
        if (nd < dist[n]) {
          dist[n] = nd;
          q.push({nd, n});
        }
      }
  }
  return -1;
}
}  // namespace

// The search takes a shortest grid path on cluttered floors, and every leg of
// the pulled path is walkable.
TEST_F(NavPathTest, SearchMatchesPlainDijkstraOnRandomFloors) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> coord(-9.5f, 9.5f), extent(0.3f, 4.0f), yaw(0, 90);
  int compared = 0;
  for (int floor = 0; floor < 20; ++floor) {
    std::vector<NavBox> boxes;
    for (int i = 0; i < 25; ++i)
      boxes.push_back({{coord(rng), 1, coord(rng)}, {extent(rng), 2, extent(rng)}, yaw(rng)});
    NavGrid g = Grid(boxes);
    for (int pair = 0; pair < 30; ++pair) {
      Vector3 a(coord(rng), 0, coord(rng)), b(coord(rng), 0, coord(rng));
      if (!g.OnWalkable(a) || !g.OnWalkable(b)) continue;
      int sa = g.CellAt(a), sb = g.CellAt(b);
      ASSERT_TRUE(finder.FindPath(g, a, b, corners, partial));
      float shortest = ShortestGridLength(g, sa, sb);
      ASSERT_EQ(partial, shortest < 0) << "floor " << floor << " pair " << pair;
      if (partial) continue;
      if (finder.searchedLength() == 0.0f) {
        // Seen straight across: no search was needed.
        EXPECT_EQ(corners.size(), 2u);
        EXPECT_TRUE(g.LineOfSight(a, b));
      } else {
        ++compared;
        EXPECT_NEAR(finder.searchedLength(), shortest, 1e-3f) << "floor " << floor << " pair " << pair;
      }
      EXPECT_LE(Length(), shortest + Vec::Distance(a, g.CellCenter(sa)) + Vec::Distance(b, g.CellCenter(sb)) + 1e-3f);
      for (size_t i = 1; i + 1 < corners.size(); ++i)
        EXPECT_TRUE(g.LineOfSight(corners[i], corners[i + 1])) << "floor " << floor << " leg " << i;
    }
  }
  EXPECT_GT(compared, 100);
}

TEST_F(NavPathTest, ShortHopWithinOneCellGoesStraightThere) {
  NavGrid g = Grid({});
  ASSERT_TRUE(finder.FindPath(g, {0.01f, 0, 0.02f}, {0.2f, 0, 0.15f}, corners, partial));
  EXPECT_FALSE(partial);
  ASSERT_EQ(corners.size(), 2u);
  EXPECT_EQ(corners.back(), Vector3(0.2f, 0, 0.15f));
}
