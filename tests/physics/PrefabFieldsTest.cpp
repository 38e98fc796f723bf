/*
 * Loads physics components from prefab JSON and checks both outcomes: good values land in the
 * component fields, and a bad value yields no node but an error in the log. Both tests go through
 * Resources::InstantiateJson, whose second argument is the file name that error messages quote.
 * The JSON names components by type, so the fixture registers the platform's components before any
 * test body runs.
 */
#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "platform/Registration.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

using namespace pm;
using nlohmann::json;

namespace {
struct PrefabFieldsTest : PhysicsFixture {
  // The base fixture, engine included, is already built when this runs.
  PrefabFieldsTest() { RegisterPlatformComponents(); }
};
}  // namespace

TEST_F(PrefabFieldsTest, PhysicsComponentsReadTheirFields) {
  Node* n = Resources::InstantiateJson(json::parse(R"({"name": "Cook", "tag": "Player", "children": [
      {"name": "Body", "components": [
        {"type": "CharacterController", "radius": 0.4, "height": 1.6, "center": [0, 0.8, 0], "skinWidth": 0.05}]},
      {"name": "Pad", "components": [{"type": "BoxCollider", "size": [2, 0.5, 3], "center": [0, 0.25, 0],
                                      "isTrigger": true, "enabled": false}]},
      {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 0.3},
                                      {"type": "Rigidbody", "isKinematic": true, "useGravity": false,
                                       "velocity": [1, 2, 3]}]},
      {"name": "Log", "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 3, "direction": "Z"}]}
    ]})"),
                                       "cook.json");
  // Fatal on failure, because every check below goes through this pointer.
  ASSERT_NE(n, nullptr);
  auto* cc = n->Find("Body")->GetComponent<CharacterController>();
  EXPECT_FLOAT_EQ(cc->radius, 0.4f);
  EXPECT_FLOAT_EQ(cc->height, 1.6f);
  EXPECT_FLOAT_EQ(cc->center.get().y, 0.8f);
  EXPECT_FLOAT_EQ(cc->skinWidth, 0.05f);
  auto* pad = n->Find("Pad")->GetComponent<BoxCollider>();
  EXPECT_EQ(pad->size, Vector3(2, 0.5f, 3));
  EXPECT_TRUE(pad->isTrigger);
  // Switched off in the prefab, the pad still gets its size and trigger flag but is not
  // registered; the capsule at the end, left on, is.
  EXPECT_FALSE(pad->enabled());
  EXPECT_FALSE(pad->registered());
  auto* rb = n->Find("Ball")->GetComponent<Rigidbody>();
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_EQ(rb->velocity, Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(n->Find("Ball")->GetComponent<SphereCollider>()->radius, 0.3f);
  auto* log = n->Find("Log")->GetComponent<CapsuleCollider>();
  // The prefab gives the axis by name and the field holds its index: X is 0, Y is 1, Z is 2.
  EXPECT_EQ(log->direction, 2);
  EXPECT_FLOAT_EQ(log->height, 3.0f);
  EXPECT_TRUE(log->registered());
}

TEST_F(PrefabFieldsTest, BadFieldsNameTheFileAndField) {
  struct Case {
    const char* json;
    const char* expect;
  };
  // Each row is well-formed JSON with one bad field, so parsing succeeds and the refusal comes
  // from reading the component. The expected text is only a part of the message. The two direction
  // rows take different routes: "W" fails as a name, while 5 is a number outside 0 to 2.
  const Case cases[] = {
      {R"({"components": [{"type": "BoxCollider", "size": "big"}]})", "pad.json: .components[0].size: expected"},
      {R"({"components": [{"type": "SphereCollider", "radius": -1}]})", "radius must not be negative"},
      {R"({"components": [{"type": "CapsuleCollider", "direction": "W"}]})", ".components[0].direction: unknown name"},
      {R"({"components": [{"type": "CapsuleCollider", "direction": 5}]})", "direction must be 0 (X), 1 (Y) or 2 (Z)"},
      {R"({"components": [{"type": "CharacterController", "isTrigger": true}]})", "always solid"},
      {R"({"components": [{"type": "Rigidbody", "velocity": [1, 2]}]})", ".components[0].velocity: expected"},
  };
  for (const auto& c : cases) {
    // A new capture for each row keeps an earlier row's message from satisfying this one.
    LogCapture capture;
    EXPECT_EQ(Resources::InstantiateJson(json::parse(c.json), "pad.json"), nullptr) << c.json;
    // On failure the first captured line is printed, or nothing if none was logged, since indexing
    // an empty list would be invalid.
    EXPECT_TRUE(capture.Contains(c.expect, LogLevel::Error))
        << c.json << " -> " << (capture.lines().empty() ? "" : capture.lines()[0].text);
  }
}
