#include <functional>

#include "PhysicsFixture.h"

using namespace pm;

namespace {
struct RaycastTest : PhysicsFixture {};
}  // namespace

// A chicken looks 2 units ahead for a wall.
TEST_F(RaycastTest, HitsAWallAheadAndNamesIt) {
  Box("Fence", {0, 0.5f, 1.5f}, {4, 1, 0.2f}, false, "Wall");
  RaycastHit hit;
  ASSERT_TRUE(Raycast({0, 0.5f, 0}, {0, 0, 1}, 2.0f, hit));
  EXPECT_EQ(hit.node()->tag, "Wall");
  EXPECT_EQ(hit.node()->name, "Fence");
  // The fence is centred at z = 1.5 and 0.2 thick, so its near face is at 1.5 - 0.1 = 1.4. The
  // normal points back towards the caster.
  EXPECT_NEAR(hit.distance, 1.4f, 1e-5);
  EXPECT_NEAR(hit.point.z, 1.4f, 1e-5);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5);
}

TEST_F(RaycastTest, MissesBeyondMaxDistanceAndBehindTheOrigin) {
  Box("Fence", {0, 0.5f, 1.5f}, {4, 1, 0.2f}, false, "Wall");
  RaycastHit hit;
  // The range of 1.3 ends just short of the face at 1.4.
  EXPECT_FALSE(Raycast({0, 0.5f, 0}, {0, 0, 1}, 1.3f, hit));
  EXPECT_FALSE(Raycast({0, 0.5f, 0}, {0, 0, -1}, 10.0f, hit));
  // A zero direction counts as a miss, whatever the range.
  EXPECT_FALSE(Raycast({0, 0.5f, 0}, {0, 0, 0}, 10.0f, hit));
}

TEST_F(RaycastTest, TriggersAreSeenOnlyWhenAsked) {
  Box("Pen", {0, 0.5f, 1}, {4, 1, 0.5f}, true, "ChickenCanMove");
  Box("Fence", {0, 0.5f, 3}, {4, 1, 0.2f}, false, "Wall");
  RaycastHit hit;
  // The pen's face at 0.75 is nearer than the fence's at 2.9, so the default ray must pass through
  // the trigger to reach the fence.
  ASSERT_TRUE(Raycast({0, 0.5f, 0}, {0, 0, 1}, 5.0f, hit));
  EXPECT_EQ(hit.node()->name, "Fence");
  ASSERT_TRUE(Raycast({0, 0.5f, 0}, {0, 0, 1}, 5.0f, hit, true));
  EXPECT_EQ(hit.node()->name, "Pen");
}

TEST_F(RaycastTest, TheNearestOfSeveralWinsAndTheCastersOwnBodyIsIgnored) {
  // The far fence is made first, so simply taking the first collider created would give the wrong
  // answer.
  Box("Far", {0, 0.5f, 4}, {4, 1, 0.2f}, false, "Wall");
  Box("Near", {0, 0.5f, 2}, {4, 1, 0.2f}, false, "Wall");
  auto* chicken = Walker("Chicken", {0, 0, 0}, false);
  RaycastHit hit;
  // The ray starts inside the chicken's own capsule.
  ASSERT_TRUE(Raycast(chicken->node()->position() + Vector3(0, 0.5f, 0), {0, 0, 1}, 10.0f, hit));
  EXPECT_EQ(hit.node()->name, "Near");
}

TEST_F(RaycastTest, SwitchedOffAndMovedCollidersAreSeenAsTheyAre) {
  auto* fence = Box("Fence", {0, 0.5f, 1.5f}, {4, 1, 0.2f}, false, "Wall");
  RaycastHit hit;
  fence->SetEnabled(false);
  EXPECT_FALSE(Raycast({0, 0.5f, 0}, {0, 0, 1}, 2.0f, hit));
  fence->SetEnabled(true);
  fence->node()->SetPosition({0, 0.5f, 5});
  Steps(1);
  EXPECT_FALSE(Raycast({0, 0.5f, 0}, {0, 0, 1}, 2.0f, hit));
  ASSERT_TRUE(Raycast({0, 0.5f, 0}, {0, 0, 1}, 10.0f, hit));
  EXPECT_NEAR(hit.distance, 4.9f, 1e-4);
}

TEST_F(RaycastTest, EveryShapeReportsItsSurface) {
  struct Case {
    const char* name;
    std::function<void(Node*)> make;
    Vector3 origin, dir;
    float distance;
    Vector3 normal;
  };
  // Both components of a unit normal turned 45 degrees have this size.
  const float s = std::sqrt(0.5f);
  // For the turned box, the half diagonal is sqrt(2), and at z = 0.3 the slanted face lies at x =
  // -(sqrt(2) - 0.3), which is 5.3 - sqrt(2) from the origin at x = -5. Casting off-centre avoids
  // the edge, where two faces meet and the normal would be ambiguous. The scaled box has its
  // default size doubled along x, so its face is at -1 and the distance is 4.
  const Case cases[] = {
      {"box turned 45 degrees",
       [](Node* n) {
         n->SetEuler({0, 45, 0});
         n->AddComponent<BoxCollider>()->size = {2, 2, 2};
       },
       {-5, 0, 0.3f},
       {1, 0, 0},
       5.3f - std::sqrt(2.0f),
       {-s, 0, s}},
      {"scaled box",
       [](Node* n) {
         n->SetLocalScale({2, 1, 1});
         n->AddComponent<BoxCollider>();
       },
       {-5, 0, 0},
       {1, 0, 0},
       4,
       {-1, 0, 0}},
      {"sphere", [](Node* n) { n->AddComponent<SphereCollider>()->radius = 1; }, {0, 5, 0}, {0, -1, 0}, 4, {0, 1, 0}},
      {"capsule side", [](Node* n) { n->AddComponent<CapsuleCollider>(); }, {-5, 0.3f, 0}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
      {"capsule cap", [](Node* n) { n->AddComponent<CapsuleCollider>(); }, {0, 5, 0}, {0, -1, 0}, 4, {0, 1, 0}},
      {"capsule lying along z",
       [](Node* n) {
         // Height is measured along the chosen axis with the caps included: 4 along z puts the
         // near tip at z = -2, which is 3 from the origin at -5.
         auto* c = n->AddComponent<CapsuleCollider>();
         c->direction = 2;
         c->height = 4;
       },
       {0, 0, -5},
       {0, 0, 1},
       3,
       {0, 0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    // Each row's shape lives in its own engine, so no earlier shape stands in the ray's way.
    c.make(e.activeScene().CreateNode("Thing"));
    RaycastHit hit;
    ASSERT_TRUE(PhysicsWorld::Get().Raycast(c.origin, c.dir, 10.0f, hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-4);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4);
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4);
  }
}

// No step needed in between: a ray sees a collider as it was just left,
// whether moved (across grid cells too), re-sized or re-centred.
TEST_F(RaycastTest, MovesAndFieldChangesCountForTheVeryNextRay) {
  struct Case {
    const char* name;
    std::function<void(BoxCollider*)> change;
    float distance;  // from the origin to the fence's near face, after the change
  };
  // The fence starts at z = 1.5 under a parent at the origin. Its near face is its centre less
  // half its thickness: moving the parent by 2 gives 1.5 + 2 - 0.1 = 3.4, a thickness of 2 gives
  // 1.5 - 1 = 0.5, and shifting the collider's centre by 1 gives 2.5 - 0.1 = 2.4.
  const Case cases[] = {
      {"moved",
       [](BoxCollider* f) {
         f->node()->SetPosition({0, 0.5f, 5});
       },
       4.9f},
      {"moved far and back",
       [](BoxCollider* f) {
         f->node()->SetPosition({40, 0.5f, 40});
         RaycastHit none;
         // This ray is cast while the fence is away, so the far position has been seen before the
         // fence returns.
         EXPECT_FALSE(Raycast({0, 0.5f, 0}, {0, 0, 1}, 10.0f, none));
         f->node()->SetPosition({0, 0.5f, 3});
       },
       2.9f},
      {"parent moved",
       [](BoxCollider* f) {
         f->node()->parent()->SetPosition({0, 0, 2});
       },
       3.4f},
      {"thicker",
       [](BoxCollider* f) {
         f->size = {4, 1, 2};
       },
       0.5f},
      {"re-centred",
       [](BoxCollider* f) {
         f->center = {0, 0, 1};
       },
       2.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    Node* holder = e.activeScene().CreateNode("Holder");
    Node* n = holder->CreateChild("Fence");
    n->SetPosition({0, 0.5f, 1.5f});
    auto* fence = n->AddComponent<BoxCollider>();
    fence->size = {4, 1, 0.2f};
    RaycastHit hit;
    // Casting once before the change means the fence has already been found in its first place; a
    // second ray still using that state would report 1.4 again.
    ASSERT_TRUE(Raycast({0, 0.5f, 0}, {0, 0, 1}, 10.0f, hit));
    EXPECT_NEAR(hit.distance, 1.4f, 1e-4);
    c.change(fence);
    ASSERT_TRUE(Raycast({0, 0.5f, 0}, {0, 0, 1}, 10.0f, hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-4);
  }
}

// A switched-off volume is kept between reads (nothing reports its moves off
// the world): each read after a move of its node or of a node above it, a
// turn, a new parent or a changed field sees the volume as it now is.
TEST_F(RaycastTest, ASwitchedOffVolumeFollowsItsNodeAndFields) {
  Node* base = MakeNode("Base", {0, 0, 0});
  Node* mid = MakeNode("Mid", {0, 0, 0}, base);
  Node* other = MakeNode("Other", {10, 0, 0});
  BoxCollider* pad = Box("Pad", {1, 0, 1}, {2, 0.2f, 2}, true, "Untagged");
  pad->node()->SetParent(mid, true);
  pad->SetEnabled(false);
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"nothing yet", [] {}},
      {"the pad moves",
       [&] {
         pad->node()->SetLocalPosition({2, 0, 3});
       }},
      {"the base moves",
       [&] {
         base->SetPosition({-4, 0, 1});
       }},
      {"the base moves again",
       [&] {
         base->SetPosition({-5, 0, 2});
       }},
      {"the middle turns",
       [&] {
         mid->SetLocalEuler({0, 90, 0});
       }},
      {"the middle grows",
       [&] {
         mid->SetLocalScale({2, 1, 3});
       }},
      {"the size changes", [&] { pad->size = Vector3(4, 0.2f, 1); }},
      {"the centre changes", [&] { pad->center = Vector3(0, 1, 0); }},
      {"the pad moves under another node", [&] { pad->node()->SetParent(other, false); }},
      {"the other node moves",
       [&] {
         other->SetPosition({3, 3, 3});
       }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    // The box's corners through the node's matrix, made afresh.
    Vector3 lo(1e9f), hi(-1e9f);
    const Matrix4& m = pad->node()->localToWorld();
    for (int corner = 0; corner < 8; ++corner) {
      Vector3 half = pad->size.get() * 0.5f;
      Vector3 at = pad->center.get() +
                   Vector3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z);
      Vector3 w(m * Vector4(at, 1.0f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    for (int read = 0; read < 2; ++read) {
      const Aabb kept = pad->bounds();
      EXPECT_NEAR(glm::distance(kept.min, lo), 0.0f, 1e-4f);
      EXPECT_NEAR(glm::distance(kept.max, hi), 0.0f, 1e-4f);
    }
  }
}
