#include "PhysicsFixture.h"

using namespace pm;

namespace {

struct ControllerTest : PhysicsFixture {
  // The game's push towards the floor: 9.8 units per second.
  static Vector3 Gravity() { return {0, -9.8f * Time::kFixedStep, 0}; }
};

Vector3 Yaw(float degrees, const Vector3& v) { return Quat::Euler(0, degrees, 0) * v; }

void ExpectNear(const Vector3& got, const Vector3& want, float tol) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace

// Walking at an angle into a long wall: the part of the motion along the wall
// survives, the part into it stops at the wall (radius 0.5 from its face).
TEST_F(ControllerTest, SlidesAlongAWallKeepingTheParallelMotion) {
  struct Case {
    float wallYaw;
    float along;  // motion along the wall per unit of motion into it
  };
  const Case cases[] = {{0, 1}, {90, 1}, {180, -1}, {30, 0.5f}, {45, 2}, {-60, -1.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE("wall yaw " + std::to_string(c.wallYaw) + ", along " + std::to_string(c.along));
    Engine e;
    // In the wall's frame: the face is at x = 2.5, the walker starts at the origin.
    Node* wall = e.activeScene().CreateNode("Wall");
    wall->SetPosition(Yaw(c.wallYaw, {3, 1, 0}));
    wall->SetEuler({0, c.wallYaw, 0});
    wall->AddComponent<BoxCollider>()->size = {1, 4, 40};
    auto* cc = e.activeScene().CreateNode("Cook")->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};

    Vector3 step = Yaw(c.wallYaw, {0.1f, 0, 0.1f * c.along});
    CollisionFlags last = CollisionNone;
    for (int i = 0; i < 40; ++i) last = cc->Move(step);
    ExpectNear(cc->node()->position(), Yaw(c.wallYaw, {2.0f, 0, 4.0f * c.along}), 2e-3f);
    EXPECT_TRUE(last & CollisionSides);
    // Once at the wall each step moves by the parallel part alone.
    Vector3 before = cc->node()->position();
    cc->Move(step);
    ExpectNear(cc->node()->position() - before, Yaw(c.wallYaw, {0, 0, 0.1f * c.along}), 1e-4f);
  }
}

TEST_F(ControllerTest, RestsOnTheFloorUnderTheGamesDownwardPush) {
  struct Case {
    const char* name;
    bool groundPlane;
    Vector3 boxCenter, boxSize;  // zero size: no box
    float floorY;
  };
  const Case cases[] = {
      {"ground plane", true, {}, {}, 0.0f},
      {"floor collider only", false, {0, -0.5f, 0}, {40, 1, 40}, 0.0f},
      {"platform above the ground", true, {0, 0.5f, 0}, {4, 1, 4}, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    PhysicsWorld::Get().groundEnabled = c.groundPlane;
    if (c.boxSize != Vector3(0.0f)) {
      Node* floor = e.activeScene().CreateNode("Floor");
      floor->SetPosition(c.boxCenter);
      floor->AddComponent<BoxCollider>()->size = c.boxSize;
    }
    Node* n = e.activeScene().CreateNode("Cook");
    n->SetPosition({0, 3, 0});
    auto* cc = n->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    cc->Move(Gravity());
    EXPECT_FALSE(cc->isGrounded());
    for (int i = 0; i < 100; ++i) cc->Move(Gravity());
    EXPECT_NEAR(n->position().y, c.floorY, 1e-4);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(cc->collisionFlags() & CollisionBelow);
    // Walking on it: the full step forward, no sinking, still grounded.
    for (int i = 0; i < 10; ++i) {
      cc->Move({0.1f, 0, 0});
      cc->Move(Gravity());
    }
    ExpectNear(n->position(), {1.0f, c.floorY, 0}, 1e-4f);
    EXPECT_TRUE(cc->isGrounded());
  }
}

// A controller standing still reports what lies within its skin (0.08) and
// nothing beyond it, whichever way the shape's box sits around it.
TEST_F(ControllerTest, ReportsContactsWithinItsSkinOnly) {
  enum Shape { Wall, TurnedBlock, Post, Ceiling };
  struct Case {
    const char* name;
    Shape shape;
    float gap;  // from the capsule's surface to the shape's nearest point
    CollisionFlags want;
  };
  const Case cases[] = {
      {"wall in the skin", Wall, 0.04f, CollisionSides},
      {"wall past the skin", Wall, 0.088f, CollisionNone},
      {"corner in the skin", TurnedBlock, 0.04f, CollisionSides},
      {"corner past the skin", TurnedBlock, 0.088f, CollisionNone},
      {"post in the skin", Post, 0.04f, CollisionSides},
      {"post past the skin", Post, 0.088f, CollisionNone},
      {"ceiling in the skin", Ceiling, 0.04f, CollisionAbove},
      {"ceiling past the skin", Ceiling, 0.088f, CollisionNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    Node* n = e.activeScene().CreateNode("Thing");
    switch (c.shape) {
      case Wall:
        n->SetPosition({1.0f + c.gap, 2, 0});
        n->AddComponent<BoxCollider>()->size = {1, 4, 10};
        break;
      case TurnedBlock:  // a vertical edge towards the walker: its box reaches much nearer than it
        n->SetPosition({0.5f + c.gap + std::sqrt(0.5f), 2, 0});
        n->SetEuler({0, 45, 0});
        n->AddComponent<BoxCollider>()->size = {1, 4, 1};
        break;
      case Post:
        n->SetPosition({1.0f + c.gap, 1, 0});
        n->AddComponent<SphereCollider>()->radius = 0.5f;
        break;
      case Ceiling:
        n->SetPosition({0, 2.5f + c.gap, 0});
        n->AddComponent<BoxCollider>()->size = {4, 1, 4};
        break;
    }
    auto* cc = e.activeScene().CreateNode("Cook")->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    CollisionFlags got = cc->Move({0, 0, 0});
    EXPECT_EQ(got & (CollisionSides | CollisionAbove), c.want);
    EXPECT_EQ(cc->node()->position(), Vector3(0.0f));
  }
}

// Lifted out of the floor, a move ends nearer to what hangs above than where
// it was pushed from: the touching test is of the end, not of the sunken spot.
TEST_F(ControllerTest, ReportsContactsWhereTheFloorLiftsItTo) {
  Engine e;
  // A beam turned onto an edge, beside and above the walker's head: its box
  // reaches the walker's, the edge itself is 0.06 from where the walker ends
  // and 0.10 (past the skin) from where it starts, 0.06 into the floor.
  Node* beam = e.activeScene().CreateNode("Beam");
  beam->SetPosition({0.39f, 1.9f + std::sqrt(0.5f), 0});
  beam->SetEuler({0, 0, 45});
  beam->AddComponent<BoxCollider>()->size = {1, 1, 4};
  Node* n = e.activeScene().CreateNode("Cook");
  n->SetPosition({0, -0.06f, 0});
  auto* cc = n->AddComponent<CharacterController>();
  cc->center = {0, 1, 0};
  CollisionFlags got = cc->Move({0, 0, 0});
  EXPECT_EQ(got & (CollisionSides | CollisionAbove), CollisionAbove);
  EXPECT_TRUE(got & CollisionBelow);
  EXPECT_NEAR(n->position().y, 0.0f, 1e-5f);
  EXPECT_EQ(n->position().x, 0.0f);
}

TEST_F(ControllerTest, FastMoveDoesNotTunnelThroughAThinWall) {
  Box("Wall", {3, 1, 0}, {0.1f, 4, 10}, false);
  auto* cc = Walker("Cook", {0, 0, 0}, false);
  cc->Move({10, 0, 0});
  EXPECT_NEAR(cc->node()->position().x, 3 - 0.05f - 0.5f, 1e-3);
}

TEST_F(ControllerTest, OtherControllersAndRoundCollidersBlock) {
  auto* other = Walker("Chicken", {2, 0, 0}, false);
  auto* cc = Walker("Cook", {0, 0, 0}, false);
  cc->Move({3, 0, 0});
  EXPECT_NEAR(cc->node()->position().x, 1.0f, 1e-3);
  EXPECT_NEAR(other->node()->position().x, 2.0f, 1e-6) << "controllers do not push each other";

  Node* post = MakeNode("Post", {0, 1, 3});
  post->AddComponent<SphereCollider>()->radius = 1.0f;
  cc->node()->SetPosition({0, 0, 0});
  cc->Move({0, 0, 3});
  EXPECT_NEAR(cc->node()->position().z, 1.5f, 1e-3);
}

TEST_F(ControllerTest, TriggersAndOwnChildrenDoNotBlock) {
  Box("Pad", {1, 1, 0}, {1, 2, 1}, true);
  auto* cc = Walker("Cook", {0, 0, 0}, false);
  Node* carried = cc->node()->CreateChild("Tray");
  carried->SetLocalPosition({0.6f, 1, 0});
  carried->AddComponent<BoxCollider>()->size = {0.4f, 0.1f, 0.4f};
  cc->Move({3, 0, 0});
  EXPECT_NEAR(cc->node()->position().x, 3.0f, 1e-4);
}

TEST_F(ControllerTest, SwitchedOffControllerDoesNotMove) {
  auto* cc = Walker("Cook", {0, 0, 0}, false);
  cc->SetEnabled(false);
  EXPECT_EQ(cc->Move({1, 0, 0}), CollisionNone);
  EXPECT_EQ(cc->node()->position(), Vector3(0.0f));
}

TEST_F(ControllerTest, FallingBodiesRestOnWhatIsBelow) {
  struct Case {
    const char* name;
    Vector3 boxCenter, boxSize;
    float restY;  // centre of the resting ball
  };
  const Case cases[] = {
      {"floor", {}, {}, 0.25f},
      {"on a table", {0, 0.5f, 0}, {2, 1, 2}, 1.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    if (c.boxSize != Vector3(0.0f)) {
      Node* table = e.activeScene().CreateNode("Table");
      table->SetPosition(c.boxCenter);
      table->AddComponent<BoxCollider>()->size = c.boxSize;
    }
    Node* ball = e.activeScene().CreateNode("Ball");
    ball->SetPosition({0, 4, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.25f;
    auto* rb = ball->AddComponent<Rigidbody>();
    e.Advance(0.2);
    EXPECT_LT(rb->velocity.y, -1.0f);
    EXPECT_GT(ball->position().y, c.restY + 1.0f);
    e.Advance(2.0);
    EXPECT_NEAR(ball->position().y, c.restY, 1e-3);
    EXPECT_EQ(rb->velocity.y, 0.0f);
  }
}

// Rigid bodies are loose things (coins on the floor): a character standing
// where they lie and walking through them is neither lifted nor stopped,
// though a box without a body in the same place would do both.
TEST_F(ControllerTest, WalksThroughTheCollidersOfRigidBodies) {
  for (bool body : {true, false}) {
    Engine e;
    for (int i = 0; i < 5; ++i) {
      Node* coin = e.activeScene().CreateNode("Coin");
      coin->SetPosition({0, 0.25f * static_cast<float>(i), 1});
      coin->AddComponent<BoxCollider>()->size = {0.5f, 0.08f, 0.5f};
      if (body) coin->AddComponent<Rigidbody>()->useGravity = false;
    }
    auto* cc = e.activeScene().CreateNode("Cook")->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    for (int i = 0; i < 20; ++i) cc->Move({0, 0, 0.1f});
    cc->Move(Gravity());
    bool through = cc->node()->position().z > 1.9f && std::fabs(cc->node()->position().y) < 1e-3f;
    EXPECT_EQ(through, body) << body;
  }
}

// A body put on a box the character already met, and taken off again.
TEST_F(ControllerTest, ABodyAddedOrRemovedLaterCountsAtOnce) {
  Engine e;
  Node* box = e.activeScene().CreateNode("Crate");
  box->SetPosition({0, 0.5f, 1.5f});
  box->AddComponent<BoxCollider>()->size = {2, 1, 0.5f};
  auto* cc = e.activeScene().CreateNode("Cook")->AddComponent<CharacterController>();
  cc->center = {0, 1, 0};
  auto walk = [&](float dz) {
    for (int i = 0; i < 30; ++i) cc->Move({0, 0, dz});
    return cc->node()->position().z;
  };
  EXPECT_LT(walk(0.1f), 1.25f);  // stopped at the crate
  auto* rb = box->AddComponent<Rigidbody>();
  rb->useGravity = false;
  EXPECT_GT(walk(0.1f), 3.0f);  // through it now
  e.Destroy(rb);
  e.Frame(1.0f / 60.0f);
  EXPECT_GT(walk(-0.1f), 1.75f);  // stopped on the far side
}
