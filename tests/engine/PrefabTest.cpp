/*
 * Builds node trees from JSON prefabs and checks the resulting components, references and error
 * messages. Each test gets its own Engine and a registered Spinner, whose Deserialize exercises
 * the number, string, vector, node and component readers. InstantiateJson returns the root node,
 * or null after logging an error that names the file and the JSON path. Tests that nest prefabs
 * must first store the inner one with Resources::Put, because the outer JSON names it by that key.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"

using namespace pm;
using nlohmann::json;

namespace {
struct Spinner : Component {
  float speed = 1;
  int teeth = 0;
  std::string label;
  Vector3 axis{0, 1, 0};
  Handle<Node> target;
  Handle<Spinner> partner;
  bool awokeWithTarget = false;
  // Records whether the reference was already set at this moment; looking at target after the
  // build could not tell that.
  void Awake() override { awokeWithTarget = target.get() != nullptr; }
  void Deserialize(PrefabReader& r) override {
    // A key missing from the JSON leaves the member at its default, so the initialisers above
    // double as the prefab defaults.
    r.Get("speed", speed);
    r.Get("teeth", teeth);
    r.Get("label", label);
    r.Get("axis", axis);
    // The value is a node path; Ref takes the same kind of path and then needs a Spinner on that
    // node.
    r.NodeRef("target", target);
    r.Ref("partner", partner);
  }
};

struct PrefabTest : ::testing::Test {
  Engine engine;
  PrefabTest() { ComponentRegistry::Register<Spinner>("Spinner"); }
};

// Gear and Small point at each other, so neither reference can be resolved until both nodes exist;
// the path "/" leads from Small back to the prefab's root.
const char* kGear = R"({
  "name": "Gear", "position": [1, 2, 3], "rotation": [0, 90, 0],
  "components": [{"type": "Spinner", "speed": 2.5, "teeth": 12, "label": "big",
                  "target": "Axle/Tip", "partner": "Small"}],
  "children": [
    {"name": "Axle", "children": [{"name": "Tip", "position": [0, 1, 0]}]},
    {"name": "Small", "active": false, "components": [{"type": "Spinner", "partner": "/"}]}
  ]})";
}  // namespace

TEST_F(PrefabTest, BuildsTheTreeWithFieldsAndReferences) {
  Node* gear = Resources::InstantiateJson(json::parse(kGear), "gear.json");
  ASSERT_NE(gear, nullptr);
  auto* s = gear->GetComponent<Spinner>();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->speed, 2.5f);
  EXPECT_EQ(s->teeth, 12);
  EXPECT_EQ(s->label, "big");
  EXPECT_EQ(s->target.get(), gear->Find("Axle/Tip"));
  EXPECT_TRUE(s->awokeWithTarget);  // references resolve before Awake
  Node* small = gear->Find("Small");
  ASSERT_NE(small, nullptr);
  EXPECT_FALSE(small->activeSelf());
  // The inactive child still gets its component and its references.
  EXPECT_EQ(s->partner.get(), small->GetComponent<Spinner>());
  EXPECT_EQ(small->GetComponent<Spinner>()->partner.get(), s);
  // Gear sits at y 2 and Tip at local y 1; the turn about y leaves heights alone, so the world y
  // is 3.
  EXPECT_NEAR(gear->Find("Axle/Tip")->position().y, 3.0f, 1e-5);
}

TEST_F(PrefabTest, BadContentNamesTheFileAndField) {
  struct Case {
    const char* json;
    const char* expect;
  };
  const Case cases[] = {
      {R"({"components": [{"type": "Spinner", "speed": "fast"}]})",
       "bad.json: .components[0].speed: expected a number"},
      {R"({"components": [{"type": "Spinner", "axis": [1, 2]}]})", ".components[0].axis: expected [x, y, z]"},
      {R"({"components": [{"type": "Warp"}]})", ".components[0].type: unknown component type \"Warp\""},
      {R"({"children": [{"components": [{"type": "Spinner", "target": "Nope"}]}]})",
       ".children[0].components[0].target: no node at path \"Nope\""},
      {R"({"children": [{"name": "A"}], "components": [{"type": "Spinner", "partner": "A"}]})",
       "lacks the referenced component"},
      {R"({"prefab": "no/such/prefab"})", ".prefab: cannot load prefab \"no/such/prefab\""},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps an earlier case's errors from satisfying this one.
    LogCapture log;
    EXPECT_EQ(Resources::InstantiateJson(json::parse(c.json), "bad.json"), nullptr) << c.json;
    EXPECT_TRUE(log.Contains(c.expect, LogLevel::Error))
        << c.json << " -> " << (log.lines().empty() ? "" : log.lines()[0].text);
  }
  EXPECT_EQ(engine.activeScene().roots().size(), 0u);  // nothing half-built is left behind
}

// Fields are found by their whole name, whether the object holds a few keys
// or many: neighbours of the same length or sharing a start are other fields.
TEST_F(PrefabTest, FieldsAreFoundByTheirWholeNameInObjectsShortAndLong) {
  // Six base keys plus the filler give objects of 6, 12 and 26 keys. "spees" matches the length of
  // "speed", "speedy" begins with it, and "teet" and "labe" stop one letter short of real fields.
  for (int filler : {0, 6, 20}) {
    SCOPED_TRACE(filler);
    json spinner = {{"type", "Spinner"}, {"speed", 4}, {"spees", 9}, {"speedy", 8}, {"teet", 7}, {"labe", "no"}};
    for (int i = 0; i < filler; ++i) spinner["extra" + std::to_string(i)] = i;
    json prefab = {{"components", {spinner}}};
    Node* n = Resources::InstantiateJson(prefab, "fields.json");
    ASSERT_NE(n, nullptr);
    auto* s = n->GetComponent<Spinner>();
    EXPECT_FLOAT_EQ(s->speed, 4.0f);
    EXPECT_EQ(s->teeth, 0);  // absent: the default stays
    EXPECT_EQ(s->label, "");
    Engine::Get().DestroyNow(n);
    // A field of the wrong type is named however many keys sit beside it.
    prefab["components"][0]["teeth"] = "many";
    LogCapture log;
    EXPECT_EQ(Resources::InstantiateJson(prefab, "fields.json"), nullptr);
    EXPECT_TRUE(log.Contains("fields.json: .components[0].teeth: expected an integer", LogLevel::Error));
  }
}

TEST_F(PrefabTest, NestedPrefabsTakeInstanceOverrides) {
  Resources::Put("test/gear", json::parse(kGear));
  // "set" maps a node path within the instance to component names and their fields; "." is the
  // instance's own root.
  json outer = json::parse(R"({"name": "Machine", "children": [
      {"prefab": "test/gear", "name": "Gear2", "position": [5, 0, 0],
       "set": {".": {"Spinner": {"teeth": 40}}, "Small": {"Spinner": {"speed": 9}}}}]})");
  Node* m = Resources::InstantiateJson(outer, "machine.json");
  ASSERT_NE(m, nullptr);
  Node* g = m->Find("Gear2");
  ASSERT_NE(g, nullptr);
  EXPECT_FLOAT_EQ(g->localPosition().x, 5.0f);
  auto* s = g->GetComponent<Spinner>();
  EXPECT_EQ(s->teeth, 40);
  EXPECT_FLOAT_EQ(s->speed, 2.5f);  // untouched fields keep the prefab's values
  EXPECT_FLOAT_EQ(g->Find("Small")->GetComponent<Spinner>()->speed, 9.0f);
  EXPECT_EQ(s->target.get(), g->Find("Axle/Tip"));
}

TEST_F(PrefabTest, AnInstanceRenamesAndMovesANodeItsPrefabRefersTo) {
  Resources::Put("test/gear", json::parse(kGear));
  // The override finds its node by the prefab's path, Axle/Tip, although it renames that node to
  // "7".
  json outer = json::parse(R"({"name": "Machine", "children": [
      {"prefab": "test/gear", "name": "Gear2",
       "set": {"Axle/Tip": {"Node": {"name": "7", "tag": "MachineUp", "position": [0, 5, 0]}}}}]})");
  Node* m = Resources::InstantiateJson(outer, "machine.json");
  ASSERT_NE(m, nullptr);
  Node* tip = m->Find("Gear2/Axle/7");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->tag, "MachineUp");
  EXPECT_FLOAT_EQ(tip->localPosition().y, 5.0f);
  // The prefab's own reference by the old name still finds the node.
  EXPECT_EQ(m->Find("Gear2")->GetComponent<Spinner>()->target.get(), tip);

  LogCapture log;
  json bad = json::parse(R"({"children": [{"prefab": "test/gear", "set": {"Axle": {"Node": 3}}}]})");
  EXPECT_EQ(Resources::InstantiateJson(bad, "bad.json"), nullptr);
  EXPECT_TRUE(log.Contains("bad.json: .children[0].set.Axle.Node: expected an object of node fields", LogLevel::Error));
}

TEST_F(PrefabTest, ResourcePathsMapToJsonFiles) {
  Resources::SetRoot("/data/assets");
  EXPECT_EQ(Resources::PathFor("config/Matter").string(), "/data/assets/config/Matter.json");
  LogCapture log;
  EXPECT_EQ(Resources::LoadJson("config/Matter"), nullptr);
  EXPECT_TRUE(log.Contains("/data/assets/config/Matter.json", LogLevel::Error));
  // The root is process-wide, so it must be put back for tests that load the real assets.
  Resources::SetRoot(PANMIRE_ASSETS);
}
