/*
 * Checks how JSON prefabs become node trees: fields read into components, references resolved
 * between nodes, nested prefabs with overrides, and the error text for bad content. A small test
 * component, registered by the fixture, receives the values. Good JSON goes in through Resources,
 * directly or from its cache, and the resulting tree is inspected. Bad JSON must give a null
 * result and an Error log line holding the file and the path of the field, which a LogCapture
 * opened before the build collects.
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
// Carries one field for each kind of value the reader is tested on. The defaults matter, because a
// key absent from the JSON leaves its field as it was, and tests tell "not read" from "read" by
// them.
struct Spinner : Component {
  float speed = 1;
  int teeth = 0;
  std::string label;
  Vector3 axis{0, 1, 0};
  Vector4 tint{0, 0, 0, 0};
  Handle<Node> target;
  Handle<Spinner> partner;
  // Records what Awake saw, since a check made after the build could not tell whether the target
  // was set before or after Awake ran.
  bool awokeWithTarget = false;
  void Awake() override { awokeWithTarget = target.get() != nullptr; }
  void Deserialize(PrefabReader& r) override {
    r.Get("speed", speed);
    r.Get("teeth", teeth);
    r.Get("label", label);
    r.Get("axis", axis);
    r.Get("tint", tint);
    // Both kinds of reference are written as node paths. NodeRef yields the node itself, while Ref
    // yields the component of the handle's type on that node, so "partner": "Small" ends at the
    // Spinner on Small.
    r.NodeRef("target", target);
    r.Ref("partner", partner);
  }
};

// Googletest makes a new fixture for each test, so each one gets its own Engine, and Spinner is
// registered again under the same name every time.
struct PrefabTest : ::testing::Test {
  Engine engine;
  PrefabTest() { ComponentRegistry::Register<Spinner>("Spinner"); }
};

// Shaped to make references hard: the root's Spinner names nodes that come later in the text, and
// the two Spinners point at each other, "/" being the path back to the root. Neither could be
// resolved while its component is being read in document order.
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
  EXPECT_EQ(s->partner.get(), small->GetComponent<Spinner>());
  EXPECT_EQ(small->GetComponent<Spinner>()->partner.get(), s);
  // World height adds up along the chain: 2 from Gear, 0 from Axle and 1 from Tip. Gear's turn of
  // 90 degrees is about the y axis and leaves heights alone.
  EXPECT_NEAR(gear->Find("Axle/Tip")->position().y, 3.0f, 1e-5);
}

TEST_F(PrefabTest, BadContentNamesTheFileAndField) {
  struct Case {
    const char* json;
    const char* expect;
  };
  // A problem is named by where it stands in the JSON, with indices from 0. The empty {} is a
  // valid node and still counts, so its sibling is .children[1]. A bad override is named by its
  // .set path, not by the component it would have changed.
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
      // Paths through several levels, and through overrides.
      {R"({"children": [{}, {"children": [{"components": [{"type": "Spinner"}, {"type": "Spinner", "teeth": 1.5}]}]}]})",
       "bad.json: .children[1].children[0].components[1].teeth: expected an integer"},
      {R"({"children": [{"name": "A", "components": [{"type": "Spinner"}]}],
          "set": {"A": {"Spinner": {"speed": "fast"}}}})",
       "bad.json: .set.A.Spinner.speed: expected a number"},
      {R"({"children": [{"name": "A", "components": [{"type": "Spinner"}]}],
          "set": {"A": {"Spinner": {"target": "Gone"}}}})",
       "bad.json: .set.A.Spinner.target: no node at path \"Gone\""},
      {R"({"children": [{"children": [{}], "set": {"Nope": {"Spinner": {}}}}]})",
       "bad.json: .children[0].set.Nope: no node at this path"},
      {R"({"children": [{"components": [{"type": "Spinner"}, {"kind": "Spinner"}]}]})",
       "bad.json: .children[0].components[1]: expected an object with a \"type\""},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so a message logged by an earlier case cannot satisfy this one.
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
  // The object starts with 6 keys, so these fillers make it 6, 12 and 26 keys long.
  for (int filler : {0, 6, 20}) {
    SCOPED_TRACE(filler);
    // The decoys hold values of their own, so a wrong match shows: "spees" has the length of
    // "speed", "speedy" starts with it, and "teet" and "labe" are cut-off forms of "teeth" and
    // "label". Keys that no field asks for must not be an error.
    json spinner = {{"type", "Spinner"}, {"speed", 4}, {"spees", 9}, {"speedy", 8}, {"teet", 7}, {"labe", "no"}};
    for (int i = 0; i < filler; ++i) spinner["extra" + std::to_string(i)] = i;
    // In nlohmann's brace syntax a list of pairs led by strings becomes an object and other lists
    // become arrays, so this is an object whose "components" is an array holding one spinner.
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

// Spinner's Deserialize never reads "enabled", so the switch has to be applied by the code that
// builds components, whatever their type.
TEST_F(PrefabTest, ComponentsStartEnabledUnlessSwitchedOff) {
  struct Case {
    json component;
    bool enabled;
  };
  const Case cases[] = {
      {{{"type", "Spinner"}}, true},
      {{{"type", "Spinner"}, {"enabled", true}}, true},
      {{{"type", "Spinner"}, {"enabled", false}}, false},
      {{{"enabled", false}, {"speed", 3}, {"type", "Spinner"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component.dump());
    Node* n = Resources::InstantiateJson({{"components", {c.component}}}, "enabled.json");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetComponent<Spinner>()->enabled(), c.enabled);
    Engine::Get().DestroyNow(n);
  }
}

TEST_F(PrefabTest, ColoursAreReadFromHexTextOrNumbers) {
  struct Case {
    json tint;
    Vector4 want;
  };
  // Hex digits are read in pairs and divided by 255, in either case: "80" is 128, about 0.502.
  // Without a fourth pair or number, alpha becomes 1. That 1 has to come from the reader, because
  // tint itself starts with alpha 0.
  const Case cases[] = {
      {"#ff8000", {1, 128 / 255.0f, 0, 1}},
      {"#0A0b0C80", {10 / 255.0f, 11 / 255.0f, 12 / 255.0f, 128 / 255.0f}},
      {"#FFFFFF00", {1, 1, 1, 0}},
      {json::array({0.5, 0.25, 1}), {0.5f, 0.25f, 1, 1}},
      {json::array({0.1, 0.2, 0.3, 0.4}), {0.1f, 0.2f, 0.3f, 0.4f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tint.dump());
    Node* n = Resources::InstantiateJson({{"components", {{{"type", "Spinner"}, {"tint", c.tint}}}}}, "tint.json");
    ASSERT_NE(n, nullptr);
    Vector4 got = n->GetComponent<Spinner>()->tint;
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(got[i], c.want[i]) << "channel " << i;
    Engine::Get().DestroyNow(n);
  }
  // In turn: a digit that is not hex, three digits, no leading #, and seven digits. Only six or
  // eight digits after the # are accepted, so the three-digit shorthand known from CSS is an error
  // here.
  for (const char* bad : {"#12345g", "#fff", "ff8000", "#ff80001"}) {
    SCOPED_TRACE(bad);
    LogCapture log;
    EXPECT_EQ(Resources::InstantiateJson({{"components", {{{"type", "Spinner"}, {"tint", bad}}}}}, "tint.json"),
              nullptr);
    EXPECT_TRUE(log.Contains("tint.json: .components[0].tint: expected a colour", LogLevel::Error));
  }
}

// A problem inside a nested prefab names that prefab's file; one in the
// instance, before or after the nested part is built, names the instance's.
TEST_F(PrefabTest, ProblemsNameTheFileTheyAreIn) {
  // Put places parsed JSON in the cache under a resource path, so these prefabs need no file on
  // disk. Messages still name the path the file would have, which is why the expectations are
  // built with PathFor.
  Resources::Put("test/part", json::parse(R"({"components": [{"type": "Spinner", "speed": "fast"}]})"));
  Resources::Put("test/part_ref", json::parse(R"({"components": [{"type": "Spinner", "target": "Nope"}]})"));
  const std::string part = Resources::PathFor("test/part").string();
  const std::string partRef = Resources::PathFor("test/part_ref").string();
  const std::string outer = Resources::PathFor("test/outer").string();
  struct Case {
    const char* outer;
    std::string expect;
  };
  // The third and fourth cases have a faulty nested prefab as well as a fault in the instance.
  // Building must therefore go on past the nested problem, and the file name used in messages must
  // return to the outer one.
  const Case cases[] = {
      {R"({"children": [{"prefab": "test/part"}]})", part + ": .components[0].speed: expected a number"},
      {R"({"children": [{"prefab": "test/part_ref"}]})", partRef + ": .components[0].target: no node at path"},
      {R"({"children": [{"prefab": "test/part_ref"}, {"components": [{"type": "Spinner", "teeth": "x"}]}]})",
       outer + ": .children[1].components[0].teeth: expected an integer"},
      {R"({"children": [{"prefab": "test/part", "components": [{"type": "Spinner", "axis": 1}]}]})",
       outer + ": .children[0].components[0].axis: expected [x, y, z]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outer);
    Resources::Put("test/outer", json::parse(c.outer));
    LogCapture log;
    EXPECT_EQ(Resources::Instantiate("test/outer"), nullptr);
    EXPECT_TRUE(log.Contains(c.expect, LogLevel::Error)) << (log.lines().empty() ? "" : log.lines()[0].text);
  }
}

TEST_F(PrefabTest, NestedPrefabsTakeInstanceOverrides) {
  Resources::Put("test/gear", json::parse(kGear));
  // Keys of "set" are node paths from the instance's root, with "." for that root; below them come
  // the component type and then its fields. The name and position beside "prefab" replace those of
  // the prefab's root.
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
  // The path "Axle/Tip" was written inside the nested prefab and is resolved from that prefab's
  // root, Gear2. Taken from Machine it would find nothing.
  EXPECT_EQ(s->target.get(), g->Find("Axle/Tip"));
}

TEST_F(PrefabTest, AnInstanceRenamesAndMovesANodeItsPrefabRefersTo) {
  Resources::Put("test/gear", json::parse(kGear));
  // "Node" in the place of a component type addresses the node's own fields: name, tag and local
  // position.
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
  // The override must be an object. A bare 3 is refused and reported at the "Node" key itself,
  // since there is no field below it to name.
  json bad = json::parse(R"({"children": [{"prefab": "test/gear", "set": {"Axle": {"Node": 3}}}]})");
  EXPECT_EQ(Resources::InstantiateJson(bad, "bad.json"), nullptr);
  EXPECT_TRUE(log.Contains("bad.json: .children[0].set.Axle.Node: expected an object of node fields", LogLevel::Error));
}

TEST_F(PrefabTest, ResourcePathsMapToJsonFiles) {
  Resources::SetRoot("/data/assets");
  // The checks up to the end are EXPECT and not ASSERT, so a failure still reaches the last line,
  // which puts the root back.
  EXPECT_EQ(Resources::PathFor("config/Matter").string(), "/data/assets/config/Matter.json");
  LogCapture log;
  EXPECT_EQ(Resources::LoadJson("config/Matter"), nullptr);
  EXPECT_TRUE(log.Contains("/data/assets/config/Matter.json", LogLevel::Error));
  // The root is set through a static call and is not part of the fixture, so leaving the changed
  // one in place would misdirect later tests in this process.
  Resources::SetRoot(PANMIRE_ASSETS);
}

// A prefab file is read once into a template that every build uses: each
// build gives the same tree and values as the first, a build that fails
// fails alike every time (and names every problem again), and a nested
// prefab replaced in the cache is the new one in the next build.
TEST_F(PrefabTest, EveryBuildOfAFileIsLikeTheFirst) {
  Resources::Put("test/gear", json::parse(kGear));
  for (int build = 0; build < 3; ++build) {
    SCOPED_TRACE(build);
    Node* gear = Resources::Instantiate("test/gear");
    ASSERT_NE(gear, nullptr);
    auto* s = gear->GetComponent<Spinner>();
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->teeth, 12);
    EXPECT_EQ(s->target.get(), gear->Find("Axle/Tip"));
    EXPECT_EQ(s->partner.get(), gear->Find("Small")->GetComponent<Spinner>());
    // A yaw of 90 degrees is a quaternion with y = sin(45 degrees), about 0.7071.
    EXPECT_NEAR(gear->rotation().y, std::sin(45.0f * Mathf::Deg2Rad), 1e-6);
    EXPECT_FALSE(gear->Find("Small")->activeSelf());
    Engine::Get().DestroyNow(gear);
  }
  // Two faults of different kinds, a wrong type and a path that leads nowhere. Both must be logged
  // in the same build, so the first may not end the work, and the second build must log both
  // again.
  Resources::Put("test/bad", json::parse(R"({"children": [{"name": "A", "components": [
      {"type": "Spinner", "speed": "fast"}, {"type": "Spinner", "target": "Nope"}]}]})"));
  for (int build = 0; build < 2; ++build) {
    SCOPED_TRACE(build);
    LogCapture log;
    EXPECT_EQ(Resources::Instantiate("test/bad"), nullptr);
    EXPECT_TRUE(log.Contains(".children[0].components[0].speed: expected a number", LogLevel::Error));
    EXPECT_TRUE(log.Contains(".children[0].components[1].target: no node at path \"Nope\"", LogLevel::Error));
  }
  Resources::Put("test/outer", json::parse(R"({"children": [{"prefab": "test/gear", "name": "G"}]})"));
  Node* first = Resources::Instantiate("test/outer");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Find("G")->GetComponent<Spinner>()->teeth, 12);
  // Only the inner prefab is replaced; test/outer is not put again. If its template kept a copy of
  // the old gear, the second build would still show 12 teeth and have an Axle.
  Resources::Put("test/gear", json::parse(R"({"components": [{"type": "Spinner", "teeth": 3}]})"));
  Node* second = Resources::Instantiate("test/outer");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Find("G")->GetComponent<Spinner>()->teeth, 3);
  EXPECT_EQ(second->Find("G/Axle"), nullptr);
}

// A node's name that is not text is reported like any field of the wrong
// type, at the top of the file or below it, and nothing is built.
TEST_F(PrefabTest, ANameThatIsNotTextIsABadField) {
  struct Case {
    const char* json;
    const char* expect;
  };
  const Case cases[] = {
      {R"({"name": 5})", "bad.json: .name: expected a string"},
      {R"({"children": [{"name": ["A"]}]})", "bad.json: .children[0].name: expected a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    EXPECT_EQ(Resources::InstantiateJson(json::parse(c.json), "bad.json"), nullptr);
    EXPECT_TRUE(log.Contains(c.expect, LogLevel::Error));
  }
  // A scene with no roots shows that the refused nodes were not left behind, which the null result
  // alone would not prove.
  EXPECT_EQ(engine.activeScene().roots().size(), 0u);
}
