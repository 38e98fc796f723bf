#include <functional>
#include <random>

#include <nlohmann/json.hpp>

#include "NavFixture.h"
#include "platform/Registration.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/nav/NavPathfinder.h"

using namespace pm;

namespace {
struct NavAgentTest : NavFixture {};

const NavBox kWall{{0, 1, 0}, {0.4f, 2, 12}, 0};
// Four walls closing a pen around (5, 5).
const std::vector<NavBox> kPen = {
    {{5, 1, 3}, {4, 2, 0.2f}}, {{5, 1, 7}, {4, 2, 0.2f}}, {{3, 1, 5}, {0.2f, 2, 4}}, {{7, 1, 5}, {0.2f, 2, 4}}};
}  // namespace

TEST_F(NavAgentTest, WalksAroundAnObstacleAndArrives) {
  Use({kWall});
  NavAgent* a = Agent({-5, 0, 0});
  NavAgent* b = Agent({5, 0, 0.5f});
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  ASSERT_TRUE(b->SetDestination({-5, 0, 0.5f}));
  EXPECT_TRUE(a->hasPath());
  EXPECT_FALSE(a->pathPartial());
  float firstRemaining = a->remainingDistance();
  EXPECT_GT(firstRemaining, 16.0f);
  bool sawFullSpeed = false;
  Run(8.0f, [&] {
    for (NavAgent* agent : {a, b}) {
      Vector3 p = agent->node()->position();
      ASSERT_FALSE(InsideFootprint(kWall, p, 0.1f)) << p.x << ", " << p.z;
      ASSERT_NEAR(p.y, 0.0f, 1e-6);
    }
    if (std::fabs(glm::length(a->velocity()) - 3.0f) < 1e-3f) sawFullSpeed = true;
  });
  // Each ends exactly where it was sent; they walked through each other's way.
  EXPECT_LT(Vec::Distance(a->node()->position(), {5, 0, 0}), 0.1f);
  EXPECT_LT(Vec::Distance(b->node()->position(), {-5, 0, 0.5f}), 0.1f);
  EXPECT_EQ(a->node()->position(), Vector3(5, 0, 0));
  EXPECT_EQ(a->remainingDistance(), 0.0f);
  EXPECT_EQ(a->velocity(), Vector3(0.0f));
  EXPECT_TRUE(sawFullSpeed);
  // It turned to face the way it walked last (down the last leg, towards -z).
  EXPECT_LT(a->node()->forward().z, -0.5f);
}

// All agents share one pathfinder, which keeps its buffers from plan to
// plan: an agent re-planning after many others, from wherever it was put
// (beside the floor too), gets the path a fresh search gives.
TEST_F(NavAgentTest, ReplanningAgentsGetTheSamePathsAsAFreshSearch) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> coord(-9.5f, 9.5f), extent(0.3f, 3.0f), yaw(0, 90);
  std::vector<NavBox> boxes;
  for (int i = 0; i < 20; ++i) boxes.push_back({{coord(rng), 1, coord(rng)}, {extent(rng), 2, extent(rng)}, yaw(rng)});
  Use(boxes);
  const NavGrid& grid = *NavSystem::Get().grid();
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 6; ++i) agents.push_back(Agent({coord(rng), 0, coord(rng)}));
  int searched = 0;
  for (int round = 0; round < 40; ++round)
    for (size_t i = 0; i < agents.size(); ++i) {
      NavAgent* a = agents[i];
      if (static_cast<size_t>(round % 7) == i)
        a->Warp({round % 2 ? -11.0f : 11.0f, 0, coord(rng)});
      else if (static_cast<size_t>(round % 5) == i)
        a->Warp({coord(rng), 0, coord(rng)});
      Vector3 from = a->node()->position(), to(coord(rng), 0, coord(rng));
      a->SetDestination(to);
      NavPathfinder fresh;
      std::vector<Vector3> expect;
      bool partial = false;
      fresh.FindPath(grid, from, to, expect, partial);
      ASSERT_EQ(a->corners(), expect) << "round " << round << " agent " << i;
      EXPECT_EQ(a->pathPartial(), partial);
      if (fresh.searchedLength() > 0) ++searched;
    }
  EXPECT_GT(searched, 100);
}

TEST_F(NavAgentTest, PlansAgainWhenTheDestinationChangesOnly) {
  Use({});
  NavAgent* a = Agent({0, 0, 0});
  a->SetDestination({5, 0, 0});
  Run(0.5f);
  // The game sets the same destination every step: the path stays.
  a->SetDestination({5, 0, 0});
  EXPECT_EQ(a->corners().front(), Vector3(0, 0, 0));
  Run(0.5f);
  Vector3 here = a->node()->position();
  EXPECT_NEAR(here.x, 3.0f, 1e-3);
  a->SetDestination({3, 0, 5});
  EXPECT_EQ(a->corners().front(), here);
  EXPECT_EQ(a->corners().back(), Vector3(3, 0, 5));
  Run(2.0f);
  EXPECT_EQ(a->node()->position(), Vector3(3, 0, 5));
}

// Chasing a moving target: while it stays in its cell the path is kept (it
// still starts where it was planned) and only its end follows; another cell,
// a new grid or a last leg that would cross a blocked cell plan again.
TEST_F(NavAgentTest, ADestinationMovedWithinItsCellKeepsThePathAndMovesItsEnd) {
  Use({kWall});
  const NavGrid& grid = *NavSystem::Get().grid();
  NavAgent* a = Agent({-5, 0, 0});
  ASSERT_TRUE(a->SetDestination({5.05f, 0, 0.05f}));
  Vector3 planned = a->corners().front();
  ASSERT_GT(a->corners().size(), 2u) << "around the wall";
  Run(0.5f);
  for (float step : {0.02f, 0.04f, 0.06f}) {
    Vector3 to(5.05f + step, 0, 0.05f + step);
    ASSERT_EQ(grid.CellAt(to), grid.CellAt({5.05f, 0, 0.05f}));
    a->SetDestination(to);
    EXPECT_EQ(a->corners().front(), planned) << "kept";
    EXPECT_EQ(a->corners().back(), to);
    Run(0.1f);
  }
  Vector3 here = a->node()->position();
  a->SetDestination({5.5f, 0, 0.5f});  // the next cell
  EXPECT_EQ(a->corners().front(), here);
  EXPECT_EQ(a->corners().back(), Vector3(5.5f, 0, 0.5f));
  Run(0.1f);
  here = a->node()->position();
  Use({kWall});  // baked again
  a->SetDestination({5.55f, 0, 0.55f});
  EXPECT_EQ(a->corners().front(), here);
  Run(8.0f);
  EXPECT_EQ(a->node()->position(), Vector3(5.55f, 0, 0.55f));
}

TEST_F(NavAgentTest, AnEndMovedWithinItsCellOutOfSightOfTheLastCornerPlansAgain) {
  // Pillars beyond the wall hide parts of some cells from the corner at the
  // wall's end; the fixture finds such a cell and a hidden point in it.
  std::vector<NavBox> boxes = {kWall};
  for (float z : {-4.0f, -1.0f, 2.0f, 5.0f}) boxes.push_back({{2.5f, 1, z}, {0.6f, 2, 0.6f}, 30});
  Use(boxes);
  const NavGrid& grid = *NavSystem::Get().grid();
  const Vector3 start(-5, 0, 0);
  Vector3 first(0.0f), hidden(0.0f);
  bool found = false;
  for (float x = 3.0f; x < 9.0f && !found; x += 0.25f)
    for (float z = -5.0f; z < 5.0f && !found; z += 0.25f) {
      Vector3 to(x + 0.125f, 0, z + 0.125f);
      NavPathfinder fresh;
      std::vector<Vector3> path;
      bool partial = false;
      if (!grid.OnWalkable(to) || !fresh.FindPath(grid, start, to, path, partial) || partial || path.size() < 3)
        continue;
      const Vector3& corner = path[path.size() - 2];
      for (float dx : {-0.12f, 0.12f})
        for (float dz : {-0.12f, 0.12f}) {
          Vector3 p = to + Vector3(dx, 0, dz);
          if (found || grid.CellAt(p) != grid.CellAt(to) || !grid.OnWalkable(p) || grid.LineOfSight(corner, p))
            continue;
          first = to;
          hidden = p;
          found = true;
        }
    }
  ASSERT_TRUE(found) << "the fixture needs a point of a cell the last corner cannot see";
  NavAgent* a = Agent(start);
  ASSERT_TRUE(a->SetDestination(first));
  Run(0.1f);
  Vector3 here = a->node()->position();
  ASSERT_NE(here, start);
  a->SetDestination(hidden);
  EXPECT_EQ(a->corners().front(), here) << "planned again";
  for (size_t i = 1; i < a->corners().size(); ++i)
    EXPECT_TRUE(grid.LineOfSight(a->corners()[i - 1], a->corners()[i])) << "leg " << i;
}

TEST_F(NavAgentTest, UnreachableDestinationWalksToTheNearestReachableCellAndKeepsTrying) {
  Use(kPen);
  NavAgent* a = Agent({-5, 0, 5});
  a->SetDestination({5, 0, 5});
  EXPECT_TRUE(a->hasPath());
  EXPECT_TRUE(a->pathPartial());
  // While it walks it tries again every half second, from where it is then.
  Run(0.55f);
  EXPECT_NE(a->corners().front(), Vector3(-5, 0, 5));
  EXPECT_GT(a->corners().front().x, -5.0f + 3.0f * 0.45f);
  Run(5.5f);
  Vector3 d = glm::abs(a->node()->position() - Vector3(5, 0, 5));
  EXPECT_NEAR(std::max(d.x, d.z), 2.1f + kRadius + kCell * 0.5f, 1e-4) << "waits just outside the pen";
  EXPECT_EQ(a->remainingDistance(), 0.0f);

  // Lifted into the pen by something else: it plans again from there and
  // reaches the destination.
  a->node()->SetPosition({5, 0, 4});
  Run(0.5f);
  EXPECT_FALSE(a->pathPartial());
  EXPECT_EQ(a->node()->position(), Vector3(5, 0, 5));
}

TEST_F(NavAgentTest, ANewGridOpensTheWay) {
  Use(kPen);
  NavAgent* a = Agent({-5, 0, 5});
  a->SetDestination({5, 0, 5});
  Run(6.0f);
  ASSERT_TRUE(a->pathPartial());
  // The west wall goes away.
  Use({kPen[0], kPen[1], kPen[3]});
  Run(3.0f);
  EXPECT_FALSE(a->pathPartial());
  EXPECT_EQ(a->node()->position(), Vector3(5, 0, 5));
}

TEST_F(NavAgentTest, SwitchedOffStoppedOrCloseEnoughAgentsStand) {
  Use({});
  struct Case {
    const char* name;
    std::function<void(NavAgent*)> set;
    float expectX;  // after 3 s towards (5, 0, 0) at 3 units/s
  };
  const Case cases[] = {
      {"disabled", [](NavAgent* a) { a->SetEnabled(false); }, 0.0f},
      {"stopped", [](NavAgent* a) { a->isStopped = true; }, 0.0f},
      {"stopping distance", [](NavAgent* a) { a->stoppingDistance = 1.0f; }, 4.0f},
      {"nothing", [](NavAgent*) {}, 5.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NavAgent* a = Agent({0, 0, 0});
    a->SetDestination({5, 0, 0});
    c.set(a);
    Run(3.0f);
    EXPECT_NEAR(a->node()->position().x, c.expectX, 1e-4);
    Destroy(a->node());
  }
  // A switched-off agent forgot its path; it walks again once sent again.
  NavAgent* a = Agent({0, 0, 0});
  a->SetDestination({5, 0, 0});
  a->SetEnabled(false);
  EXPECT_FALSE(a->hasPath());
  a->SetEnabled(true);
  Run(0.5f);
  EXPECT_EQ(a->node()->position(), Vector3(0, 0, 0));
  a->SetDestination({5, 0, 0});
  Run(2.0f);
  EXPECT_EQ(a->node()->position(), Vector3(5, 0, 0));
}

TEST_F(NavAgentTest, WithoutAGridAgentsWalkStraightAndTheLogSaysSo) {
  LogCapture log;
  NavAgent* a = Agent({0, 0, 0});
  NavAgent* b = Agent({1, 0, 0});
  a->SetDestination({0, 0, 3});
  b->SetDestination({1, 0, 3});
  Run(1.5f);
  EXPECT_EQ(a->node()->position(), Vector3(0, 0, 3));
  size_t warnings = 0;
  for (const auto& line : log.lines())
    if (line.text.find("no walkable grid") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1u);
}

TEST_F(NavAgentTest, TheGridLeavesWithItsScene) {
  engine.scenes().Register("Map", [](Scene& s) { NavSystem::Get().SetGrid(Grid({kWall}), &s); });
  engine.scenes().Register("Load", [](Scene&) {});
  ASSERT_TRUE(engine.scenes().LoadSceneNow("Map"));
  EXPECT_NE(NavSystem::Get().grid(), nullptr);
  ASSERT_TRUE(engine.scenes().LoadSceneNow("Load"));
  EXPECT_EQ(NavSystem::Get().grid(), nullptr);
}

TEST_F(NavAgentTest, PrefabsSetTheAgentsFields) {
  RegisterPlatformComponents();
  Node* n = Resources::InstantiateJson(
      nlohmann::json::parse(R"({"components": [{"type": "NavAgent", "speed": 2.5, "angularSpeed": 360,
                                                "radius": 0.3, "stoppingDistance": 0.2, "enabled": false}]})"),
      "npc.json");
  ASSERT_NE(n, nullptr);
  auto* a = n->GetComponent<NavAgent>();
  EXPECT_FLOAT_EQ(a->speed, 2.5f);
  EXPECT_FLOAT_EQ(a->angularSpeed, 360.0f);
  EXPECT_FLOAT_EQ(a->radius, 0.3f);
  EXPECT_FLOAT_EQ(a->stoppingDistance, 0.2f);
  EXPECT_FALSE(a->enabled());
  LogCapture log;
  EXPECT_EQ(Resources::InstantiateJson(nlohmann::json::parse(R"({"components": [{"type": "NavAgent", "speed": -1}]})"),
                                       "npc.json"),
            nullptr);
  EXPECT_TRUE(log.Contains("npc.json: .components[0]: speed must not be negative", LogLevel::Error));
}
