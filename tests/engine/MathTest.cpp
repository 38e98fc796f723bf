/*
 * Pins the conventions and numeric edge cases of the vector, quaternion and angle helpers, and the
 * rules Delegate keeps while handlers change its list. The tests share no state. Directions and
 * angles are checked within tolerances, but the long-form comparison works on raw bytes, so
 * rewriting a helper in a way that shifts a single bit fails it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/engine/Delegate.h"
#include "platform/engine/Math.h"

using namespace pm;

TEST(MathTest, YawIsClockwiseFromForwardSeenFromAbove) {
  struct Case {
    float yaw;
    Vector3 fwd;
  };
  const Case cases[] = {
      {0, {0, 0, 1}}, {90, {1, 0, 0}}, {180, {0, 0, -1}}, {270, {-1, 0, 0}}, {30, {0.5f, 0, 0.866025f}}};
  for (const auto& c : cases) {
    // For a yaw of a, the turned forward is (sin a, 0, cos a): 30 degrees gives (0.5, 0, 0.866).
    Vector3 f = Quat::Euler(0, c.yaw, 0) * Vec::forward;
    EXPECT_NEAR(f.x, c.fwd.x, 1e-5) << c.yaw;
    EXPECT_NEAR(f.z, c.fwd.z, 1e-5) << c.yaw;
  }
  // Positive pitch looks down.
  EXPECT_NEAR((Quat::Euler(90, 0, 0) * Vec::forward).y, -1.0f, 1e-5);
}

TEST(MathTest, EulerRoundTripsAndLookRotationFaces) {
  const Vector3 angles[] = {{10, 20, 30}, {0, 270, 0}, {45, 135, 0}, {350, 10, 5}};
  for (const auto& e : angles) {
    Quaternion q = Quat::Euler(e);
    // One rotation has several Euler triples, a pitch of 350 or -10 for example, so the rotations
    // are compared and not their angles.
    Quaternion back = Quat::Euler(Quat::ToEuler(q));
    EXPECT_LT(Quat::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  Quaternion look = Quat::LookRotation({1, 0, 1});
  EXPECT_NEAR(Quat::ToEuler(look).y, 45.0f, 1e-3);
  EXPECT_NEAR(Vec::Angle(Vector2(1, 0), Vector2(0, 1)), 90.0f, 1e-4);
  EXPECT_EQ(Vec::Angle(Vector2(0, 0), Vector2(0, 1)), 0.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20.0f, 1e-4);
}

TEST(DelegateTest, HandlersMayChangeTheListWhileItRuns) {
  Delegate<int&> d;
  int calls = 0;
  Delegate<int&>::Id second = 0;
  // First call: 0 becomes 1, as the second handler is gone and the new one waits. Second call: 1
  // becomes 2, then the waiting handler makes it 102. This handler and two added ones remain,
  // hence size 3.
  d.Add([&](int& v) {
    v += 1;
    d.Remove(second);                  // removed before it runs
    d.Add([&](int& w) { w += 100; });  // joins from the next call on
  });
  second = d.Add([&](int& v) { v += 10; });
  d.Invoke(calls);
  EXPECT_EQ(calls, 1);
  d.Invoke(calls);
  EXPECT_EQ(calls, 1 + 1 + 100);
  EXPECT_EQ(d.size(), 3u);
  d.Clear();
  EXPECT_TRUE(d.empty());
}

// The short cuts give what the long forms give, to the bit (signed zeros too):
// what is built from them, and what the game does, would drift otherwise.
TEST(MathTest, ShortCutsAreTheLongFormsToTheBit) {
  // With == a 0.0f would equal -0.0f, and a NaN would differ from itself.
  auto same = [](const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  const Vector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const float degrees[] = {0.0f, -0.0f, 1e-40f, -1e-40f, 0.5f, -30.0f, 90.0f, 180.0f, 359.9f, -720.0f};
  for (const Vector3& axis : axes)
    for (float d : degrees)
      EXPECT_TRUE(same(Quat::AngleAxisDegrees(d, axis), glm::angleAxis(d * Mathf::Deg2Rad, axis))) << d;
  // LookRotation as it was written before it reused the tested length.
  auto longLook = [](const Vector3& fwd, const Vector3& upv) {
    Vector3 f = Vec::Normalized(fwd);
    if (glm::length(f) < 1e-6f) return Quat::Identity();
    Vector3 r = glm::cross(upv, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, -1) * (f.y > 0 ? -1.0f : 1.0f), f);
    r = Vec::Normalized(r);
    Vector3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
  };
  // These reach each branch of longLook: {1e-7, 1, 0} against up gives a cross product of length
  // 1e-7, below the 1e-6 limit, and squaring 3e38 overflows a float.
  const Vector3 looks[] = {{0, 0, 1},     {1, 0, 1},         {-3, 0.5f, 2},     {0, 1, 0},          {0, -2, 0},
                           {1e-7f, 1, 0}, {0, 0, 0},         {1e-6f, 0, 0},     {5, -7, 0.25f},     {-0.0f, 0, -1},
                           {1e-5f, 0, 0}, {6e-6f, 6e-6f, 0}, {3e38f, 3e38f, 0}, {1e30f, -1e30f, 1}, {INFINITY, 0, 0}};
  for (const Vector3& v : looks)
    for (const Vector3& up : {Vec::up, Vector3(0, 0, 1)})
      EXPECT_TRUE(same(Quat::LookRotation(v, up), longLook(v, up))) << v.x << "," << v.y << "," << v.z;
}
