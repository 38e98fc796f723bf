/*
 * Drives the animation system through whole engine frames and checks clips, controller state
 * machines, events and load errors by what they do to nodes and callbacks. The fixture registers
 * the components and puts small clips and a controller into the resources by hand; Model builds
 * the node tree they move. The tests rely on the frame that enters a state also playing its own
 * time, so a 0.25 s frame after a parameter change leaves the clip at 0.25 s. Tests that need
 * separate clocks build an Engine of their own for each pass.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/UI_anim_Bt.h"
#include "core/aniState.h"
#include "game/GameScenes.h"
#include "platform/Registration.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace pm;
using nlohmann::json;

// The engine is a member, so it exists before SetUp runs and a fresh one serves each test.
class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(PANMIRE_ASSETS);
    RegisterPlatformComponents();
    RegisterGameComponents();
    // A one-second bite: the arm swings down and back, the event at the end.
    Resources::Put("anim/test_eat", json::parse(R"({
      "length": 1, "loop": false,
      "tracks": [{"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.5, [90, 0, 0]], [1, [0, 0, 0]]]},
                 {"path": "Arm/Hand", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]]}],
      "events": [{"time": 1, "name": "Call"}]})"));
    // The walk scales the root itself (empty path), with y at 1.5 after 0.125 s and 2 after 0.25
    // s. Its event sits at time 0, so it comes on entry and again at each wrap.
    Resources::Put("anim/test_walk", json::parse(R"({
      "length": 0.5, "loop": true,
      "tracks": [{"path": "", "property": "scale", "keys": [[0, [1, 1, 1]], [0.25, [1, 2, 1]], [0.5, [1, 1, 1]]]}],
      "events": [{"time": 0, "name": "Step"}]})"));
    Resources::Put("anim/test_wave", json::parse(R"({"length": 0.4, "events": [{"time": 0.2, "name": "Call"}]})"));
    // Walk and Eat can be entered from any state, Idle only from a state with a rule for it. Wave
    // is reached from Idle alone and returns there by exit time, when its 0.4 s clip has played
    // once.
    Resources::Put("anim/controllers/test_customer", json::parse(R"({
      "parameters": {"state": "int", "Hello": "trigger"},
      "states": [{"name": "Idle"}, {"name": "Walk", "clip": "test_walk"}, {"name": "Eat", "clip": "test_eat"},
                 {"name": "Wave", "clip": "test_wave"}],
      "transitions": [
        {"from": "Walk", "to": "Idle", "conditions": [{"param": "state", "op": "==", "value": 0}]},
        {"from": "Eat", "to": "Idle", "conditions": [{"param": "state", "op": "==", "value": 0}]},
        {"from": "*", "to": "Walk", "conditions": [{"param": "state", "op": "==", "value": 1}]},
        {"from": "*", "to": "Eat", "conditions": [{"param": "state", "op": "==", "value": 2}]},
        {"from": "Idle", "to": "Wave", "conditions": [{"param": "Hello", "op": "trigger"}]},
        {"from": "Wave", "to": "Idle", "exitTime": 1}]})"));
  }
  // Clears the cache so that content put in for one test does not serve the next.
  void TearDown() override { Resources::ClearCache(); }

  // A model with an Arm and Arm/Hand, an Animator with the test controller and an aniState.
  Node* Model() {
    json prefab = R"({"name": "Guest", "components": [
        {"type": "Animator", "controller": "anim/controllers/test_customer"},
        {"type": "aniState", "anitor": ""}],
      "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]})"_json;
    // The second argument is the name that error messages give for this content. EXPECT is used
    // below because ASSERT needs a function that returns void.
    Node* n = Resources::InstantiateJson(prefab, "test/guest.json");
    EXPECT_NE(n, nullptr);
    return n;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }

  Engine engine;
};

// At speed 2 the one-second clip takes 0.5 s and at 0.5 it takes 2 s, both within the 3 s
// advanced. The event comes on the first frame whose clip time reaches 1, so it may be late by up
// to one frame but never early.
TEST_F(AnimTest, EatingEventArrivesAfterClipLengthOverSpeed) {
  for (float speed : {1.0f, 2.0f, 0.5f}) {
    Engine e;
    Node* guest = Model();
    auto* anim = guest->GetComponent<Animator>();
    auto* relay = guest->GetComponent<aniState>();
    double calledAt = -1;
    int calls = 0;
    relay->AniCall = [&] {
      ++calls;
      calledAt = Time::timeAsDouble();
    };
    anim->speed = speed;
    e.Frame(1.0f / 60.0f);
    anim->SetInteger("state", 2);
    double start = Time::timeAsDouble();
    e.Advance(3.0);
    EXPECT_EQ(calls, 1) << speed;  // the bite does not loop
    double lasted = calledAt - start;
    EXPECT_GE(lasted, 1.0 / speed - 1e-6) << speed;
    EXPECT_LT(lasted, 1.0 / speed + 1.0 / 60 + 1e-6) << speed;
  }
}

// Eat's keys at 0.25 s are halfway to 90 degrees and a quarter of the way to 2, hence 45 and 0.5.
// The last three frames take the clip to 1.1 s, where a clip that does not loop keeps its final
// pose and normalized time is no longer below 1.
TEST_F(AnimTest, KeyframesInterpolateChildTransforms) {
  Node* guest = Model();
  auto* anim = guest->GetComponent<Animator>();
  Frames(1);
  anim->SetInteger("state", 2);
  engine.Frame(0.25f);  // enters Eat and plays the frame's time
  Node* arm = guest->Find("Arm");
  EXPECT_NEAR(arm->localEulerAngles().x, 45, 1e-3f);
  EXPECT_NEAR(guest->Find("Arm/Hand")->localPosition().y, 0.5f, 1e-4f);
  engine.Frame(0.25f);
  EXPECT_NEAR(arm->localEulerAngles().x, 90, 1e-2f);
  engine.Frame(0.2f);
  engine.Frame(0.2f);
  engine.Frame(0.2f);  // past the end: holds the last key
  EXPECT_NEAR(guest->Find("Arm/Hand")->localPosition().y, 2, 1e-5f);
  EXPECT_GE(anim->normalizedTime(), 1.0f);
}

// With drawing off, a hand that only has a renderer leaves the pose unread, and its parent Arm
// then stays unposed too. Drawing, a collider or an empty leaf each bring back both poses: 90
// degrees and a height of 1 at 0.5 s.
TEST_F(AnimTest, WhereNothingIsDrawnOnlyPosesSomethingReadsAreApplied) {
  struct Case {
    const char* hand;  // the components of Arm/Hand
    bool drawing;
    bool posed;
  };
  const Case cases[] = {
      {R"([{"type": "MeshRenderer"}])", false, false},
      {R"([{"type": "MeshRenderer"}])", true, true},
      {R"([])", false, true},  // an empty leaf may be where something is put later
      {R"([{"type": "MeshRenderer"}, {"type": "BoxCollider"}])", false, true},
  };
  std::vector<double> calledAt;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hand) + (c.drawing ? " drawn" : " not drawn"));
    Engine e;
    e.SetDrawing(c.drawing);
    json prefab = json::parse(R"({"name": "Guest", "components": [
        {"type": "Animator", "controller": "anim/controllers/test_customer"}, {"type": "aniState", "anitor": ""}],
      "children": [{"name": "Arm", "children": [{"name": "Hand", "components": )" +
                              std::string(c.hand) + "}]}]}");
    Node* guest = Resources::InstantiateJson(prefab, "test/guest.json");
    ASSERT_NE(guest, nullptr);
    calledAt.push_back(-1);
    // back() is evaluated when the event comes, so each pass writes its own entry, the one pushed
    // just above.
    guest->GetComponent<aniState>()->AniCall = [&] { calledAt.back() = Time::timeAsDouble(); };
    e.Frame(1.0f / 60.0f);
    guest->GetComponent<Animator>()->SetInteger("state", 2);
    e.Frame(0.25f);
    e.Frame(0.25f);
    EXPECT_NEAR(guest->Find("Arm")->localEulerAngles().x, c.posed ? 90 : 0, 1e-2f);
    EXPECT_NEAR(guest->Find("Arm/Hand")->localPosition().y, c.posed ? 1 : 0, 1e-4f);
    for (int i = 0; i < 4; ++i) e.Frame(0.25f);
    EXPECT_GT(calledAt.back(), 1.0);
    // Exact equality holds because each pass runs the same frame steps on a fresh clock. The event
    // falls on the fourth quarter-second frame, at about 1.017 s.
    EXPECT_EQ(calledAt.back(), calledAt.front());  // the clip's time and events run all the same
  }
}

// Another writer sets the arm between frames, and the next frame must bring back the held rotation
// exactly, even though the animator's own sample has not changed. Skipping the write for an
// unchanged sample would leave the other writer's rotation in place.
TEST_F(AnimTest, HeldRotationIsWrittenEveryFrameOverOtherWriters) {
  Node* guest = Model();
  auto* anim = guest->GetComponent<Animator>();
  Frames(1);
  anim->SetInteger("state", 2);
  engine.Frame(0.25f);
  engine.Frame(0.25f);  // the arm down
  Node* arm = guest->Find("Arm");
  EXPECT_NEAR(arm->localEulerAngles().x, 90, 1e-2f);
  anim->speed = 0;  // held: the same sample on every frame below
  engine.Frame(1.0f / 60.0f);
  const Quaternion down = arm->localRotation();
  for (const Vector3& other : {Vector3(0, 30, 0), Vector3(90, 0, 0), Vector3(-90, 0, 0)}) {
    SCOPED_TRACE(other.x + other.y);
    arm->SetLocalEuler(other);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(arm->localRotation(), down);
  }
  anim->speed = 1;
  // Clip time 0.75 s lies halfway between 90 at 0.5 s and 0 at 1 s.
  engine.Frame(0.25f);  // on the way back up, then the pose differs again
  EXPECT_NEAR(arm->localEulerAngles().x, 45, 1e-3f);
}

TEST_F(AnimTest, LoopingClipWrapsAndRaisesItsEventEveryLoop) {
  Node* guest = Model();
  struct Steps : Component, AnimationEventReceiver {
    int n = 0;
    bool OnAnimationEvent(const std::string& name) override { return name == "Step" && ++n; }
  };
  auto* steps = guest->AddComponent<Steps>();
  Frames(1);
  guest->GetComponent<Animator>()->SetInteger("state", 1);
  engine.Frame(0.125f);
  EXPECT_EQ(steps->n, 1);  // the event at time 0
  EXPECT_NEAR(guest->localScale().y, 1.5f, 1e-4f);
  // Clip time goes from 0.125 to 0.625 s, which wraps to 0.125 after one pass of the 0.5 s length.
  engine.Frame(0.25f);
  engine.Frame(0.25f);  // one full loop later: same pose, one more step
  EXPECT_EQ(steps->n, 2);
  EXPECT_NEAR(guest->localScale().y, 1.5f, 1e-4f);
  guest->GetComponent<Animator>()->speed = 4;
  // 0.25 s at speed 4 is 1 s of clip, from 0.625 to 1.625, crossing the loop starts at 1.0 and
  // 1.5.
  engine.Frame(0.25f);  // two loops in one frame
  EXPECT_EQ(steps->n, 4);
}

// Hello is cleared by the transition that uses it; left set, it would start a second wave as soon
// as Idle came back, and the state after 0.5 s would be Wave again.
TEST_F(AnimTest, TriggerStartsATransitionAndIsConsumed) {
  Node* guest = Model();
  auto* anim = guest->GetComponent<Animator>();
  int waves = 0;
  guest->GetComponent<aniState>()->AniCall = [&] { ++waves; };
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Idle");
  anim->SetTrigger("Hello");
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Wave");
  EXPECT_FALSE(anim->IsTriggerSet("Hello"));
  engine.Advance(0.5);  // the wave ends and goes back to Idle, once
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_EQ(waves, 1);
  // A trigger no transition can take from here stays set.
  anim->SetInteger("state", 1);
  Frames(1);
  anim->SetTrigger("Hello");
  Frames(3);
  EXPECT_EQ(anim->currentState(), "Walk");
  EXPECT_TRUE(anim->IsTriggerSet("Hello"));
}

// The order 1, 2, 0, 2 goes from Walk straight to Eat through an any-state transition, then
// through Idle and back to Eat. Eat's condition still holds while Eat plays; if it were entered
// anew each frame, its time would stay at one frame and the last check would fail.
TEST_F(AnimTest, IntegerParameterPicksTheState) {
  Node* guest = Model();
  auto* anim = guest->GetComponent<Animator>();
  const char* expect[] = {"Idle", "Walk", "Eat"};
  for (int s : {1, 2, 0, 2}) {
    anim->SetInteger("state", s);
    Frames(1);
    EXPECT_EQ(anim->currentState(), expect[s]);
  }
  // An unchanged parameter does not restart the playing state.
  double t = anim->playback().time();
  Frames(3);
  EXPECT_GT(anim->playback().time(), t);
}

// Transitions are looked at again only after something they read changed:
// a jump to another state, a parameter set to a new value (even one set back
// within the frame), a controller of its own.
TEST_F(AnimTest, TransitionsAreLookedAtAgainAfterAJumpOrAChange) {
  Node* guest = Model();
  auto* anim = guest->GetComponent<Animator>();
  anim->SetInteger("state", 1);
  Frames(2);
  ASSERT_EQ(anim->currentState(), "Walk");
  // A jump to Idle while "state" still says walk: the any-state transition takes it back.
  ASSERT_TRUE(anim->Play("Idle"));
  // No parameter changes here, so the jump itself must cause the new look; otherwise the model
  // would stay in Idle while "state" is 1.
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Walk");
  // Set to eat and back before the frame: nothing to do, Walk plays on.
  anim->SetInteger("state", 2);
  anim->SetInteger("state", 1);
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Walk");
  anim->SetInteger("state", 0);
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Idle");
  // The same value again and again changes nothing; a new one still counts.
  for (int i = 0; i < 3; ++i) {
    anim->SetInteger("state", 0);
    Frames(1);
  }
  EXPECT_EQ(anim->currentState(), "Idle");
  anim->SetInteger("state", 2);
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Eat");
}

// Reactivation keeps the "state" parameter, so one frame leads to Eat again, but the clip
// restarts. Had it gone on, it would stand at 3/60 s after two frames before and one after; the
// limit of 2/60 s separates that from the 1/60 s of a fresh start.
TEST_F(AnimTest, DisabledAnimatorsStandStill) {
  Node* guest = Model();
  auto* anim = guest->GetComponent<Animator>();
  anim->SetInteger("state", 2);
  Frames(2);
  guest->SetActive(false);
  Frames(5);
  EXPECT_EQ(engine.GetSystem<AnimationSystem>().size(), 0u);
  guest->SetActive(true);
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Eat");
  EXPECT_LT(anim->playback().time(), 2.0 / 60 + 1e-6);  // started over
}

TEST_F(AnimTest, LegacyAnimationPlaysNamedClipsWithAnEndEvent) {
  // The truck: open, and from the open event start the close at once.
  Node* truck = Resources::InstantiateJson(R"({"name": "Truck", "components": [
      {"type": "Animation", "clips": ["Lorry_open", "Lorry_close"]}, {"type": "aniState", "ani": ""}],
      "children": [{"name": "Door"}]})"_json,
                                           "test/truck.json");
  ASSERT_NE(truck, nullptr);
  auto* relay = truck->GetComponent<aniState>();
  auto* ani = relay->ani.get();
  ASSERT_NE(ani, nullptr);
  std::vector<std::string> steps;
  relay->AniCall = [&] {
    steps.push_back("opened");
    relay->AniCall = [&] { steps.push_back("closed"); };
    ani->Play("Lorry_close");
  };
  ASSERT_TRUE(ani->Play("Lorry_open"));
  EXPECT_TRUE(ani->IsPlaying("Lorry_open"));
  engine.Advance(0.4);
  // Angles read back within 0 to 360, so -50 appears as 310.
  EXPECT_NEAR(truck->Find("Door")->localEulerAngles().x, 310, 0.5f);  // half way to -100
  engine.Advance(0.45);
  // The opening has ended 0.85 s in, and its event has already started the closing clip from
  // inside the handler. The handler now in place records the next event as "closed".
  EXPECT_EQ(steps, (std::vector<std::string>{"opened"}));
  EXPECT_TRUE(ani->IsPlaying("Lorry_close"));
  engine.Advance(1.0);
  EXPECT_EQ(steps, (std::vector<std::string>{"opened", "closed"}));
  EXPECT_FALSE(ani->isPlaying());
  EXPECT_EQ(ani->playing(), "");
  EXPECT_NEAR(truck->Find("Door")->localEulerAngles().x, 0, 1e-3f);
  LogCapture log;
  EXPECT_FALSE(ani->Play("Lorry_dance"));
  EXPECT_TRUE(log.Contains("clip \"Lorry_dance\" is not one of its clips", LogLevel::Error));
}

// The prop has no component that takes animation events, so playing past 0.1 s must log the
// event's and the node's name instead of dropping it silently.
TEST_F(AnimTest, EventsNobodyTakesAreReported) {
  Resources::Put("anim/test_orphan", json::parse(R"({"length": 0.1, "events": [{"time": 0.1, "name": "Jump"}]})"));
  Node* n = engine.activeScene().CreateNode("Prop");
  auto* a = n->AddComponent<Animation>();
  LogCapture log;
  ASSERT_TRUE(a->Play("test_orphan"));
  engine.Advance(0.2);
  EXPECT_TRUE(log.Contains("animation event \"Jump\" has no receiver on \"Prop\"", LogLevel::Warning));
}

// Each clip goes under the same path and replaces the last bad one, and its error must name both
// the file and the exact field. The controllers sit inline in a prefab, so their errors name the
// prefab file instead, and the whole prefab fails to build.
TEST_F(AnimTest, BadContentNamesTheFileAndField) {
  struct Case {
    const char* clip;
    const char* error;
  } clips[] = {
      {R"({"loop": true})", "length: expected a number >= 0"},
      {R"({"length": 0, "loop": true})", "a looping clip needs a length > 0"},
      {R"({"length": 1, "tracks": [{"property": "colour", "keys": [[0, [0, 0, 0]]]}]})",
       "tracks[0].property: unknown property \"colour\""},
      {R"({"length": 1, "tracks": [{"property": "scale", "keys": [[0, [1, 1]]]}]})",
       "tracks[0].keys[0]: expected [time, [x, y, z]]"},
      {R"({"length": 1, "tracks": [{"property": "scale", "keys": [[0.5, [1, 1, 1]], [0.2, [1, 1, 1]]]}]})",
       "tracks[0].keys[1]: keys must be in ascending time"},
      {R"({"length": 1, "events": [{"time": 2, "name": "Call"}]})", "events[0].time: outside 0..length"},
  };
  for (const Case& c : clips) {
    Resources::Put("anim/bad", json::parse(c.clip));
    std::string error;
    EXPECT_EQ(AnimationClip::Load("bad", error), nullptr) << c.clip;
    EXPECT_NE(error.find("anim/bad.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  struct Ctl {
    const char* controller;
    const char* error;
  } ctls[] = {
      {R"({"states": []})", "states: expected a non-empty array"},
      {R"({"states": [{"name": "A", "clip": "nothing_here"}]})", "states[0].clip: no animation clip \"nothing_here\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
       "transitions[0].to: no state \"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A"}]})", "needs conditions or an exitTime"},
      {R"({"parameters": {"n": "int"}, "states": [{"name": "A"}],
           "transitions": [{"from": "*", "to": "A", "conditions": [{"param": "n", "op": "trigger"}]}]})",
       "transitions[0].conditions[0].op: does not suit parameter \"n\""},
  };
  for (const Ctl& c : ctls) {
    LogCapture log;
    json prefab = {{"name", "M"},
                   {"components", json::array({{{"type", "Animator"}, {"controller", json::parse(c.controller)}}})}};
    EXPECT_EQ(Resources::InstantiateJson(prefab, "test/model.json"), nullptr) << c.controller;
    EXPECT_TRUE(log.Contains(c.error)) << c.controller;
    EXPECT_TRUE(log.Contains("test/model.json")) << c.controller;
  }
}

// The press goes in as pointer input at the button's screen centre, so hit testing, the button
// component and the animator are all exercised. The screen size is set before the canvas exists,
// and a frame runs before the centre is read.
TEST_F(AnimTest, PressableButtonAnimatesThroughRealPointerEvents) {
  engine.input().SetScreenSize(540, 960);
  Node* canvas = engine.activeScene().CreateNode("Canvas");
  canvas->AddComponent<Canvas>();
  Node* button = Resources::InstantiateJson(R"({"name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [300, 120]}, {"type": "Image"},
      {"type": "Animator", "controller": "anim/controllers/UIButton"}, {"type": "UI_anim_Bt"}]})"_json,
                                            "test/button.json", canvas);
  ASSERT_NE(button, nullptr);
  Frames(1);
  auto* anim = button->GetComponent<Animator>();
  Vector2 c = button->GetComponent<RectTransform>()->GetScreenCenter();
  engine.input().PushPointer(PointerPhase::Down, c);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(anim->currentState(), "Pressed");
  engine.Advance(0.2);
  EXPECT_NEAR(button->localScale().x, 0.9f, 1e-5f);
  engine.input().PushPointer(PointerPhase::Up, c);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(anim->currentState(), "Normal");
  // A trigger left set would still be waiting at the next press.
  EXPECT_FALSE(anim->IsTriggerSet("Normal"));
  engine.Advance(0.2);
  EXPECT_NEAR(button->localScale().x, 1.0f, 1e-5f);
  // Down and up in one frame still play both, one frame apart.
  engine.input().PushPointer(PointerPhase::Down, c);
  engine.input().PushPointer(PointerPhase::Up, c);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(anim->currentState(), "Pressed");
  engine.Frame(1.0f / 60);
  EXPECT_EQ(anim->currentState(), "Normal");
}

// A looping clip many loops in poses a node exactly as its keys say at the
// clip time's remainder: a swing about one axis, with the other two held,
// gives, bit for bit, the rotation of the Euler angles sampled there.
TEST_F(AnimTest, ALoopingSwingPosesExactlyWhatItsKeysSay) {
  // Only x moves up to 0.2 s and only z from there to 0.3 s; after that both return together.
  Resources::Put("anim/test_swing", json::parse(R"({
      "length": 0.37, "loop": true,
      "tracks": [{"path": "Arm", "property": "rotation",
                  "keys": [[0, [-30, 17, 5]], [0.2, [40, 17, 5]], [0.3, [40, 17, 65]], [0.37, [-30, 17, 5]]]}]})"));
  Resources::Put("anim/controllers/test_swing",
                 json::parse(R"({"states": [{"name": "Swing", "clip": "test_swing"}]})"));
  json prefab =
      R"({"name": "Swinger", "components": [{"type": "Animator", "controller": "anim/controllers/test_swing"}],
      "children": [{"name": "Arm"}]})"_json;
  Node* n = Resources::InstantiateJson(prefab, "test/swinger.json");
  ASSERT_NE(n, nullptr);
  std::string error;
  auto clip = AnimationClip::Load("test_swing", error);
  ASSERT_TRUE(clip) << error;
  Node* arm = n->Find("Arm");
  engine.Frame(1.0f / 60.0f);  // enters the state and plays the frame's time
  // Kept in step with the clip from its first frame on; the sum is a double to which the same
  // float steps are added.
  double time = 1.0f / 60.0f;
  for (int i = 0; i < 900; ++i) {
    // The mixed steps give about 17 s in all, some 46 loops of 0.37 s.
    const float dt = i % 7 == 0 ? 1.0f / 30.0f : 1.0f / 60.0f;
    engine.Frame(dt);
    time += dt;
    // At 1.0 s, two loops are taken off and 0.26 s remains: x is 40, y is 17 and z is 5 + 0.6 * 60
    // = 41.
    const Vector3 e = clip->tracks[0].Sample(static_cast<float>(std::fmod(time, 0.37f)));
    const Quaternion want = glm::normalize(Quat::Euler(e));
    const Quaternion got = arm->localRotation();
    ASSERT_TRUE(got.w == want.w && got.x == want.x && got.y == want.y && got.z == want.z)
        << "frame " << i << " at " << time;
  }
}
