/*
 * Checks the mapping between world and screen for a screen 540 wide and 960 high, with y counted
 * upwards. The parameterized tests share one camera builder and run for orthographic and
 * perspective views alike. The later tests build their own cameras for the main camera lookup,
 * tweens and the fitted shadow matrix.
 */
#include "RenderFixture.h"

#include "platform/engine/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/ShadowFit.h"

using namespace pm;

namespace {
struct CameraCase {
  const char* name;
  bool orthographic;
  Vector3 euler;
};
}  // namespace

class CameraProjectionTest : public RenderTest, public ::testing::WithParamInterface<CameraCase> {
 protected:
  Camera* MakeCamera() {
    Node* n = engine.activeScene().CreateNode("Camera");
    // The rotation has to come before the position, because forward() is read from it. Stepping
    // back 20 units along forward puts (1, 2, 3) on the view axis at depth 20, the numbers the
    // tests expect.
    n->SetLocalEuler(GetParam().euler);
    n->SetLocalPosition(Vector3(1, 2, 3) - n->forward() * 20.0f);
    auto* c = n->AddComponent<Camera>();
    c->orthographic = GetParam().orthographic;
    c->orthographicSize = 6;
    c->fieldOfView = 40;
    return c;
  }
};

TEST_P(CameraProjectionTest, TheLookedAtPointIsTheScreenCentre) {
  Camera* c = MakeCamera();
  Vector3 s = c->WorldToScreenPoint({1, 2, 3});
  EXPECT_NEAR(s.x, 270, 1e-2f);
  EXPECT_NEAR(s.y, 480, 1e-2f);
  EXPECT_NEAR(s.z, 20, 1e-3f);
}

TEST_P(CameraProjectionTest, RaysThroughScreenPointsHitTheWorldPoints) {
  Camera* c = MakeCamera();
  const Vector3 points[] = {{0, 0, 0}, {3, 0, -2}, {-2, 1.5f, 4}, {4, -1, 1}};
  for (const Vector3& p : points) {
    Vector3 s = c->WorldToScreenPoint(p);
    Ray ray = c->ScreenPointToRay({s.x, s.y});
    // Removing the part of toP that lies along the ray leaves the perpendicular distance from the
    // point to the ray. This needs ray.direction to be of unit length.
    Vector3 toP = p - ray.origin;
    float along = glm::dot(toP, ray.direction);
    EXPECT_NEAR(glm::length(toP - ray.direction * along), 0.0f, 1e-3f) << p.x << "," << p.y << "," << p.z;
    // The depth in s.z is what makes the way back unique; x and y alone give only a ray.
    EXPECT_NEAR(glm::length(c->ScreenToWorldPoint(s) - p), 0.0f, 1e-3f);
  }
}

TEST_P(CameraProjectionTest, RightIsRightAndUpIsUp) {
  Camera* c = MakeCamera();
  Node* n = c->node();
  Vector3 centre(1, 2, 3);
  EXPECT_GT(c->WorldToScreenPoint(centre + n->right()).x, 270);
  EXPECT_GT(c->WorldToScreenPoint(centre + n->up()).y, 480);
  // One unit along forward adds one to the depth of 20, so z must lie within 0.001 of 21.
  EXPECT_LT(c->WorldToScreenPoint(centre + n->forward()).z, 21.001f);
  EXPECT_GT(c->WorldToScreenPoint(centre + n->forward()).z, 20.999f);
}

// The views run with each of the three tests above. The case name becomes part of the test name,
// so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Views, CameraProjectionTest,
                         ::testing::Values(CameraCase{"OrthoDown", true, {45, 30, 0}},
                                           CameraCase{"OrthoAhead", true, {0, 0, 0}},
                                           CameraCase{"PerspectiveDown", false, {50, 30, 0}},
                                           CameraCase{"PerspectiveTilted", false, {20, -75, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, OrthographicSizeIsHalfTheViewHeight) {
  Node* n = engine.activeScene().CreateNode("Camera");
  auto* c = n->AddComponent<Camera>();
  c->orthographicSize = 5;
  n->SetLocalPosition({0, 0, -10});
  EXPECT_NEAR(c->WorldToScreenPoint({0, 5, 0}).y, 960, 1e-3f);
  // Half the width is the half height times the aspect ratio: 5 * 540 / 960 = 2.8125 units, which
  // lands on the right edge at 540.
  EXPECT_NEAR(c->WorldToScreenPoint({5 * 540.0f / 960.0f, 0, 0}).x, 540, 1e-3f);
}

TEST_F(RenderTest, TheMainViewWalksIntoTheScreenAtYaw30) {
  // The game's camera: looking down at the floor, its ground-projected forward at yaw 30.
  Node* n = engine.activeScene().CreateNode("Camera");
  n->SetLocalEuler({45, 30, 0});
  Vector3 f = n->forward();
  // Dropping y shortens the vector, so it is normalized again to make the step below one unit
  // long.
  Vector3 ground = glm::normalize(Vector3(f.x, 0, f.z));
  EXPECT_NEAR(std::atan2(ground.x, ground.z) * Mathf::Rad2Deg, 30.0f, 1e-3f);
  auto* c = n->AddComponent<Camera>();
  n->SetLocalPosition(-f * 20.0f);
  // A step along that forward on the floor goes up the screen and not sideways.
  Vector3 a = c->WorldToScreenPoint({0, 0, 0}), b = c->WorldToScreenPoint(ground);
  EXPECT_GT(b.y, a.y);
  EXPECT_NEAR(b.x, a.x, 1e-3f);
}

TEST_F(RenderTest, MainCameraPrefersTheTaggedOne) {
  Node* a = engine.activeScene().CreateNode("A");
  a->AddComponent<Camera>();
  Node* b = engine.activeScene().CreateNode("B");
  b->tag = "MainCamera";
  auto* tagged = b->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), tagged);
  // An inactive tagged camera no longer counts, and the lookup falls back to the untagged one.
  b->SetActive(false);
  EXPECT_EQ(Camera::main(), a->GetComponent<Camera>());
}

TEST_F(RenderTest, CameraSizeAndFieldOfViewTween) {
  Node* n = engine.activeScene().CreateNode("Camera");
  auto* c = n->AddComponent<Camera>();
  c->orthographicSize = 5;
  c->fieldOfView = 60;
  DOOrthoSize(c, 9, 1.0f);
  DOFieldOfView(c, 30, 0.5f).SetEase(Ease::Linear);
  engine.Advance(0.25);
  // Halfway through 0.5 seconds, a linear run from 60 to 30 stands at 45. It moves 60 degrees a
  // second, so 0.6 allows for 0.01 seconds of frame stepping.
  EXPECT_NEAR(c->fieldOfView, 45, 0.6f);
  engine.Advance(1.0);
  EXPECT_FLOAT_EQ(c->orthographicSize, 9);
  EXPECT_FLOAT_EQ(c->fieldOfView, 30);
  // A tween on a destroyed camera stops quietly.
  DOOrthoSize(c, 2, 1.0f);
  // The node goes while its tween still has time left. Advancing past the tween's end must not
  // touch the dead camera.
  Destroy(n);
  engine.Advance(1.5);
}

TEST_F(RenderTest, TheShadowWindowCoversTheVisibleFloor) {
  Node* n = engine.activeScene().CreateNode("Camera");
  n->SetLocalEuler({45, 30, 0});
  n->SetLocalPosition(-n->forward() * 20.0f);
  auto* c = n->AddComponent<Camera>();
  c->orthographicSize = 7;
  ShadowSettings settings;
  Matrix4 light = FitShadow(*c, Quat::Euler(55, 70, 0), settings);
  for (Vector2 screen : {Vector2(0, 0), Vector2(540, 0), Vector2(540, 960), Vector2(0, 960), Vector2(270, 480)}) {
    Ray r = c->ScreenPointToRay(screen);
    // Solves origin.y + t * direction.y = 0 for the floor at y = 0. A start 14.14 above the floor
    // with direction.y of -0.707 gives t = 20. The view must not be level, or this divides by
    // zero.
    Vector3 floor = r.GetPoint(-r.origin.y / r.direction.y);
    Vector4 clip = light * Vector4(floor, 1);
    // The coordinates are compared without dividing by w, which suits a projection that leaves w
    // at 1.
    EXPECT_LE(std::fabs(clip.x), 1.0f);
    EXPECT_LE(std::fabs(clip.y), 1.0f);
    EXPECT_LE(std::fabs(clip.z), 1.0f);
  }
}
