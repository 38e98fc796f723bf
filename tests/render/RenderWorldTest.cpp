/*
 * Tests how mesh renderers are packed into instance batches and kept up to date. Placing,
 * recolouring, disabling or destroying a renderer changes its batch or slot, while node movement
 * reaches the packed rows through Sync, which returns how many instances it rewrote. Several tests
 * therefore Sync once, clear the batch's dirty range, make one change and look at what became
 * dirty. The rest cover culling a batch into runs and reading the component from prefab JSON.
 */
#include <nlohmann/json.hpp>

#include "RenderFixture.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Camera.h"

using namespace pm;

TEST_F(RenderTest, BatchesAreKeyedByMeshMaterialAndShadowCasting) {
  MeshRenderer* red = Part(MeshKind::Box, {0, 0, 0}, {1, 0, 0, 1});
  MeshRenderer* blue = Part(MeshKind::Box, {1, 0, 0}, {0, 0, 1, 1});
  // Apart from its place it differs from blue only in alpha, so its separate batch comes from
  // transparency and not from colour.
  MeshRenderer* glass = Part(MeshKind::Box, {2, 0, 0}, {0, 0, 1, 0.5f});
  MeshRenderer* ball = Part(MeshKind::Sphere, {3, 0, 0});
  MeshRenderer* flat = Part(MeshKind::Box, {4, 0, 0});
  flat->SetCastShadows(false);
  EXPECT_EQ(red->batchIndex(), blue->batchIndex()) << "colour is per instance";
  EXPECT_NE(red->batchIndex(), glass->batchIndex());
  EXPECT_EQ(BatchOf(glass).key.material, MaterialKind::Transparent);
  EXPECT_NE(red->batchIndex(), ball->batchIndex());
  EXPECT_NE(red->batchIndex(), flat->batchIndex());
  EXPECT_FALSE(BatchOf(flat).key.castShadows);
  EXPECT_EQ(world().instanceCount(), 5u);
}

TEST_F(RenderTest, OnlyMovedInstancesAreRepacked) {
  MeshRenderer* a = Part(MeshKind::Box, {0, 0, 0});
  MeshRenderer* b = Part(MeshKind::Box, {1, 0, 0});
  Part(MeshKind::Box, {2, 0, 0});
  world().Sync();
  // Clears the range left over from placing the boxes, so anything dirty later comes from the
  // change under test.
  world().batches()[a->batchIndex()].ClearDirty();
  EXPECT_EQ(world().Sync(), 0u);
  EXPECT_FALSE(BatchOf(a).dirty());

  b->node()->SetLocalPosition({5, 0, 0});
  EXPECT_EQ(world().Sync(), 1u);
  const RenderBatch& batch = BatchOf(b);
  EXPECT_EQ(batch.dirtyBegin, b->slot());
  // The dirty range is half open: one moved instance gives a width of exactly one.
  EXPECT_EQ(batch.dirtyEnd, b->slot() + 1);
  EXPECT_FLOAT_EQ(batch.instances[b->slot()].row0.w, 5.0f);
}

TEST_F(RenderTest, MovingAParentRepacksItsChildren) {
  Node* parent = engine.activeScene().CreateNode("Parent");
  MeshRenderer* child = Part(MeshKind::Box, {1, 0, 0}, {1, 1, 1, 1}, parent);
  world().Sync();
  // The child's local position stays (1, 0, 0); only its world position changes, to (1, 0, 10),
  // which lands in the w of row0 and row2.
  parent->SetLocalPosition({0, 0, 10});
  EXPECT_EQ(world().Sync(), 1u);
  const InstanceData& d = BatchOf(child).instances[child->slot()];
  EXPECT_FLOAT_EQ(d.row0.w, 1.0f);
  EXPECT_FLOAT_EQ(d.row2.w, 10.0f);
}

TEST_F(RenderTest, InstanceRowsAreTheModelMatrix) {
  MeshRenderer* r = Part(MeshKind::Box, {1, 2, 3});
  r->node()->SetLocalEuler({10, 40, 5});
  r->node()->SetLocalScale({2, 0.5f, 3});
  world().Sync();
  const InstanceData& d = BatchOf(r).instances[r->slot()];
  // An off-axis point with uneven rotation and scale: swapped rows, a transposed matrix or a wrong
  // multiplication order would show up. Each row dotted with (p, 1) gives one world coordinate.
  Vector3 p(0.3f, -0.2f, 0.4f);
  Vector3 expected = r->node()->TransformPoint(p);
  Vector4 h(p, 1);
  EXPECT_NEAR(glm::dot(d.row0, h), expected.x, 1e-5f);
  EXPECT_NEAR(glm::dot(d.row1, h), expected.y, 1e-5f);
  EXPECT_NEAR(glm::dot(d.row2, h), expected.z, 1e-5f);
}

TEST_F(RenderTest, DisablingFillsTheHoleWithTheLastInstance) {
  MeshRenderer* a = Part(MeshKind::Box, {0, 0, 0});
  Part(MeshKind::Box, {1, 0, 0});
  MeshRenderer* c = Part(MeshKind::Box, {2, 0, 0}, {0, 1, 0, 1});
  world().Sync();
  const int batch = a->batchIndex();
  world().batches()[batch].ClearDirty();
  // Removal swaps the last instance into the gap: c goes from slot 2 to slot 0, taking its owner
  // entry and colour along, and only slot 0 becomes dirty, as the range [0, 1). Code that keeps a
  // slot number across a removal would then point at another renderer.
  a->SetEnabled(false);
  EXPECT_EQ(a->batchIndex(), -1);
  const RenderBatch& b = world().batches()[batch];
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(c->slot(), 0u);
  EXPECT_EQ(b.owners[0], c);
  EXPECT_EQ(b.instances[0].color, Vector4(0, 1, 0, 1));
  EXPECT_EQ(b.dirtyBegin, 0u);
  EXPECT_EQ(b.dirtyEnd, 1u);
  a->SetEnabled(true);
  // Enabling again returns a to the same batch, so the reference taken above sees it grow.
  EXPECT_EQ(b.size(), 3u);
  EXPECT_EQ(b.owners[a->slot()], a);
}

TEST_F(RenderTest, DestroyedNodesLeaveTheWorld) {
  MeshRenderer* a = Part(MeshKind::Cone, {0, 0, 0});
  Part(MeshKind::Cone, {1, 0, 0});
  Destroy(a->node());
  // The count is read after a full frame, by which time the destroyed node's instance must be
  // gone.
  engine.Frame(1.0f / 60);
  EXPECT_EQ(world().instanceCount(), 1u);
}

TEST_F(RenderTest, RecolouringRewritesOneSlotAndTransparencyMovesBatches) {
  MeshRenderer* a = Part(MeshKind::Box, {0, 0, 0});
  MeshRenderer* b = Part(MeshKind::Box, {1, 0, 0});
  world().Sync();
  world().batches()[a->batchIndex()].ClearDirty();
  b->SetColor({0, 0, 1, 1});
  // There is no Sync in between: SetColor writes the packed colour at once.
  EXPECT_EQ(BatchOf(b).instances[b->slot()].color, Vector4(0, 0, 1, 1));
  EXPECT_EQ(BatchOf(b).dirtyEnd - BatchOf(b).dirtyBegin, 1u);
  // Alpha 0.4 makes the material transparent, which is part of the batch key, so b has to leave
  // the batch it shared with a.
  b->SetColor({0, 0, 1, 0.4f});
  EXPECT_NE(a->batchIndex(), b->batchIndex());
}

TEST_F(RenderTest, CullingKeepsVisibleRunsAndMergesSmallGaps) {
  Node* camNode = engine.activeScene().CreateNode("Camera");
  camNode->SetLocalPosition({0, 0, -10});
  auto* cam = camNode->AddComponent<Camera>();
  cam->orthographicSize = 2;
  // Slots 0,1 visible, 2 hidden, 3 visible, 4..9 hidden, 10 visible.
  const float xs[] = {0, 0.5f, 50, -0.5f, 60, 61, 62, 63, 64, 65, 0.2f};
  std::vector<MeshRenderer*> parts;
  for (float x : xs) parts.push_back(Part(MeshKind::Box, {x, 0, 0}));
  world().Sync();
  Frustum f = Frustum::FromMatrix(cam->viewProjection());
  std::vector<InstanceRun> runs;
  // With no gap allowed, the visible slots form the half-open runs [0, 2), [3, 4) and [10, 11).
  RenderWorld::Cull(BatchOf(parts[0]), f, 0, runs);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].begin, 0u);
  EXPECT_EQ(runs[0].end, 2u);
  EXPECT_EQ(runs[1].begin, 3u);
  EXPECT_EQ(runs[2].begin, 10u);
  // A gap of one bridges hidden slot 2 and gives [0, 4), while the six hidden slots 4 to 9 still
  // split off [10, 11). The vector is reused without clearing, so Cull must replace its contents.
  RenderWorld::Cull(BatchOf(parts[0]), f, 1, runs);
  ASSERT_EQ(runs.size(), 2u) << "a one-instance gap is drawn through";
  EXPECT_EQ(runs[0].end, 4u);
}

TEST_F(RenderTest, MeshRendererReadsItsPrefabFields) {
  Node* n = Resources::InstantiateJson(nlohmann::json::parse(R"({"name": "Stool", "scale": [0.6, 0.5, 0.6],
      "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#ffc845", "castShadows": false}]})"),
                                       "stool.json");
  ASSERT_NE(n, nullptr);
  auto* r = n->GetComponent<MeshRenderer>();
  EXPECT_EQ(r->mesh(), MeshKind::Cylinder);
  EXPECT_NEAR(r->color().x, 1.0f, 1e-6f);
  // The second hex pair of #ffc845 is c8, or 200 / 255, about 0.784.
  EXPECT_NEAR(r->color().y, 0xC8 / 255.0f, 1e-6f);
  EXPECT_FALSE(r->castShadows());
  EXPECT_GE(r->batchIndex(), 0);
}

TEST_F(RenderTest, BadMeshRendererFieldsNameTheFileAndField) {
  struct Case {
    const char* component;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"type": "MeshRenderer", "mesh": "torus"})", "unknown mesh \"torus\""},
      {R"({"type": "MeshRenderer", "color": "#ff88zz"})", "components[0].color"},
      {R"({"type": "MeshRenderer", "color": [1, 0]})", "components[0].color"},
      {R"({"type": "MeshRenderer", "castShadows": "yes"})", "components[0].castShadows"},
  };
  for (const Case& c : cases) {
    // A capture for each case, so an error logged by one cannot satisfy the next.
    LogCapture log;
    auto prefab = nlohmann::json::parse(std::string(R"({"name": "Bad", "components": [)") + c.component + "]}");
    EXPECT_EQ(Resources::InstantiateJson(prefab, "bad.json"), nullptr) << c.component;
    EXPECT_TRUE(log.Contains("bad.json", LogLevel::Error)) << c.component;
    EXPECT_TRUE(log.Contains(c.expected, LogLevel::Error)) << c.component;
  }
  // Rejected prefabs must leave no half-built renderer behind in the world.
  EXPECT_EQ(world().instanceCount(), 0u);
}
