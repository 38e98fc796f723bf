#include <gtest/gtest.h>

#include "headless/autoplay/PathFollower.h"
#include "nav/NavFixture.h"

using panmire::PathFollower;

namespace {

struct PathFollowerTest : NavFixture {};

// The least distance on the floor from `p` to the path's segments.
float Clearance(const std::vector<pm::Vector3>& corners, const pm::Vector3& p) {
  float best = 1e9f;
  for (size_t i = 1; i < corners.size(); ++i) {
    pm::Vector2 a(corners[i - 1].x, corners[i - 1].z), b(corners[i].x, corners[i].z), q(p.x, p.z);
    pm::Vector2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::length(q - (a + ab * t)));
  }
  return best;
}

}  // namespace

// Walking into a ripe crop picks it up: the way goes round the points to
// avoid when a way round reaches the goal, and straight on when it cannot.
TEST_F(PathFollowerTest, TheWayGoesRoundPointsToAvoidWhenItStillReachesTheGoal) {
  Use({});
  const pm::Vector3 from(-5, 0, 0), goal(5, 0, 0);
  struct Case {
    const char* what;
    std::vector<pm::Vector3> avoid;
    bool round;
  } cases[] = {
      {"nothing to avoid", {}, false},
      {"a crop on the straight line", {{0, 0, 0}}, true},
      {"a row of crops across it", {{0, 0, -1}, {0, 0, 0}, {0, 0, 1}}, true},
      {"a crop off the line", {{0, 0, 3}}, false},
      {"a crop on the goal itself", {goal}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PathFollower path;
    path.Start(from, goal, 0, c.avoid);
    const auto& corners = path.corners();
    ASSERT_GE(corners.size(), 2u);
    EXPECT_LT(glm::length(pm::Vector2(corners.back().x - goal.x, corners.back().z - goal.z)), 0.2f);
    EXPECT_EQ(corners.size() > 2, c.round);
    if (c.round)
      for (const pm::Vector3& p : c.avoid) EXPECT_GE(Clearance(corners, p), PathFollower::kAvoidHalf) << p.z;
  }
}

// A corner is done with once the avatar stands at it, or once it has gone past
// it near by: a corner within the avatar's turning circle was circled for ever.
TEST(PathFollowerCornerTest, ACornerIsLeftOnceReachedOrPassedNearBy) {
  const pm::Vector3 corner(0, 0, 0), next(5, 0, 0);  // the way goes on along +x
  struct Case {
    const char* what;
    pm::Vector3 at;
    bool passed;
  } cases[] = {
      {"at the corner", {0.2f, 0, 0.1f}, true},         {"just behind it, within reach", {-0.25f, 0, 0}, true},
      {"behind it, coming", {-0.5f, 0, 0}, false},      {"beside it, not yet past", {-0.05f, 0, 0.6f}, false},
      {"circling it, past it", {0.2f, 0, 0.3f}, true},  {"past it, near by", {0.5f, 0, -0.5f}, true},
      {"past it, far from it", {1.0f, 0, 2.0f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PathFollower::Passed(c.at, corner, next), c.passed) << c.what;
}
