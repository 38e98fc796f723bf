/*
 * Checks how icons are made from prefabs, with a fake painter in place of real drawing. Asking for
 * an icon only queues it; the next engine frame builds the model, hands its mesh parts and a view
 * matrix to the painter, and removes the model again. The fake records what it got, and the tests
 * compare that with the sprite entry and the world's instance count. Sprites is global state, so
 * the fixture clears it before and after each test.
 */
#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/IconBaker.h"
#include "platform/render/Sprites.h"

using namespace pm;

namespace {

// Records what it is asked to paint; `room` cells are free.
class FakePainter : public IconPainter {
 public:
  int room = 8;
  std::vector<size_t> partCounts;
  std::vector<Vector3> clipCorners;  // every drawn part's corners through viewProj
  // Stays at -1 until something is painted, which tells that apart from painting with no
  // instances.
  int liveInstancesWhilePainting = -1;
  RenderWorld* world = nullptr;

  bool Paint(const std::vector<MeshRenderer*>& parts, const Matrix4& viewProj, Vector2& uvMin,
             Vector2& uvMax) override {
    // The count also drops on a refused call. A room of 0 refuses the first call, and 8 accepts
    // eight calls.
    if (room-- <= 0) return false;
    partCounts.push_back(parts.size());
    liveInstancesWhilePainting = static_cast<int>(world->instanceCount());
    for (const MeshRenderer* r : parts) {
      const MeshData& m = PrimitiveMesh(r->mesh());
      // The three bits of k pick min or max for x, y and z. For example k = 5 takes max x, min y
      // and max z.
      for (int k = 0; k < 8; ++k) {
        Vector3 c((k & 1) ? m.boundsMax.x : m.boundsMin.x, (k & 2) ? m.boundsMax.y : m.boundsMin.y,
                  (k & 4) ? m.boundsMax.z : m.boundsMin.z);
        Vector4 p = viewProj * r->node()->localToWorld() * Vector4(c, 1);
        // Dividing by w gives view coordinates, where -1 to 1 is visible.
        clipCorners.push_back(Vector3(p) / p.w);
      }
    }
    uvMin = {0.25f, 0.5f};
    uvMax = {0.375f, 0.625f};
    return true;
  }
};

class IconBakerTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Sprites::Get().Clear();
    // Paint reads the instance count through this pointer, so it is set before the painter is
    // registered.
    painter.world = &world();
    Sprites::Get().SetIconPainter(&painter);
    // Pot has a renderer on the root and one on its child, hence the two parts expected later.
    // Empty has none, which makes it a model that can be built but not drawn.
    Resources::Put("prefabs/test/Pot", nlohmann::json::parse(R"({"name": "Pot",
      "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#808080"}],
      "children": [{"name": "Lid", "position": [0, 0.6, 0], "scale": [1.2, 0.2, 1.2],
                    "components": [{"type": "MeshRenderer", "mesh": "cone", "color": "#a0a0a0"}]}]})"));
    Resources::Put("prefabs/test/Empty", nlohmann::json::parse(R"({"name": "Empty"})"));
  }
  void TearDown() override {
    // Sprites holds a plain pointer to a member of this fixture, so it is taken back before the
    // fixture goes.
    Sprites::Get().SetIconPainter(nullptr);
    Sprites::Get().Clear();
  }
  FakePainter painter;
};

}  // namespace

TEST_F(IconBakerTest, TheModelIsBuiltFramedPaintedAndDestroyedInTheEngineFrame) {
  // The lookup itself makes the entry and queues the bake; the "icon:" prefix carries the prefab
  // path, so no DefineIcon is needed.
  ASSERT_NE(Sprites::Get().Find("icon:prefabs/test/Pot"), nullptr);
  EXPECT_TRUE(painter.partCounts.empty()) << "asking for an icon builds nothing yet";
  EXPECT_EQ(world().instanceCount(), 0u);
  engine.Frame(1.0f / 60);
  ASSERT_EQ(painter.partCounts, std::vector<size_t>{2});
  EXPECT_EQ(painter.liveInstancesWhilePainting, 2);
  EXPECT_EQ(world().instanceCount(), 0u) << "the model is gone after its picture";
  EXPECT_EQ(engine.activeScene().roots().size(), 0u);
  // Framed tightly: every corner inside the view, the widest reaching its edge.
  float reach = 0;
  for (const Vector3& c : painter.clipCorners) {
    EXPECT_LE(std::fabs(c.x), 1.0f);
    EXPECT_LE(std::fabs(c.y), 1.0f);
    EXPECT_GE(c.z, -1.0f);
    EXPECT_LE(c.z, 1.0f);
    reach = std::max({reach, std::fabs(c.x), std::fabs(c.y)});
  }
  // The checks above would also pass for a tiny model in the middle; this one asks for a tight
  // fit.
  EXPECT_GT(reach, 0.9f);
  const SpriteInfo* info = Sprites::Get().Find("icon:prefabs/test/Pot");
  EXPECT_TRUE(info->ready);
  // This is the value the fake painter returned, passed on to the sprite entry.
  EXPECT_EQ(info->uvMin, Vector2(0.25f, 0.5f));
  engine.Frame(1.0f / 60);
  EXPECT_EQ(painter.partCounts.size(), 1u) << "an icon is baked once";
}

TEST_F(IconBakerTest, IconsThatCannotBeBakedSayWhyAndStayUndrawn) {
  struct Case {
    const char* name;
    const char* prefab;
    int room;
    const char* error;
  };
  const Case cases[] = {
      {"ghost", "prefabs/test/NoSuchThing", 8, "cannot build prefab \"prefabs/test/NoSuchThing\""},
      {"empty", "prefabs/test/Empty", 8, "has no MeshRenderer to draw"},
      {"late", "prefabs/test/Pot", 0, "the icon atlas is full; icon \"late\""},
  };
  for (const Case& c : cases) {
    // Set anew for each case. Pot can be built and drawn, so in the last case only the lack of
    // room stops it.
    painter.room = c.room;
    // A fresh capture for each case keeps an earlier message from satisfying a later check.
    LogCapture log;
    Sprites::Get().DefineIcon(c.name, c.prefab);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(log.Contains(c.error, LogLevel::Error)) << c.name;
    EXPECT_FALSE(Sprites::Get().Find(c.name)->ready) << c.name;
    EXPECT_EQ(world().instanceCount(), 0u) << c.name;
  }
}

TEST_F(IconBakerTest, WithoutAPainterIconsWait) {
  Sprites::Get().SetIconPainter(nullptr);
  Sprites::Get().DefineIcon("pot", "prefabs/test/Pot");
  engine.Frame(1.0f / 60);
  // Without a painter the request stays queued and no model is built. It is baked in the first
  // frame after the painter is back.
  EXPECT_EQ(Sprites::Get().pendingIcons().size(), 1u);
  EXPECT_EQ(engine.activeScene().roots().size(), 0u);
  Sprites::Get().SetIconPainter(&painter);
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(Sprites::Get().Find("pot")->ready);
}
