/*
 * Drives the on-screen joystick panel with pointer events and checks the callbacks, axes and rect
 * positions that result. Most tests call Build to create a small joystick layout and record what
 * the panel publishes, then queue events with Push and run Frame before checking the outcome.
 * Events are pushed in screen pixels, while rects are read back in canvas units, two per pixel
 * unless a test resizes the screen.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "characters/JoysticksPanel.h"
#include "game/GameScenes.h"
#include "platform/Registration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"

using namespace pm;

namespace {
// Base at canvas (540, 400), 320 wide (radius 160), on a 540x960 screen:
// two canvas units per pixel.
const char* kJoystick = R"({
  "name": "Touch",
  "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "pivot": [0.5, 0.2083333]},
    {"type": "Image"}
  ],
  "children": [
    {"name": "Joystick", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [320, 320], "anchoredPosition": [540, 400]},
      {"type": "Image"},
      {"type": "JoysticksPanel", "handlerbarRect": "../Handle", "barRect": "../Knob"}
    ]},
    {"name": "Handle", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [20, 20], "anchoredPosition": [540, 400]}
    ]},
    {"name": "Knob", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [140, 140], "anchoredPosition": [540, 400]},
      {"type": "Image", "raycastTarget": false}
    ]}
  ]
})";

const Vector2 kCentre{270, 200};  // the base's centre in screen pixels
}  // namespace

class JoystickTest : public ::testing::Test {
 protected:
  void Build(bool floating) {
    RegisterPlatformComponents();
    RegisterGameComponents();
    engine.input().SetScreenSize(540, 960);
    canvasNode = engine.activeScene().CreateNode("Canvas");
    canvasNode->AddComponent<Canvas>();
    auto j = nlohmann::json::parse(kJoystick);
    // The path picks the first child, Joystick, and its third component, the JoysticksPanel, so it
    // depends on the JSON order. The flag must be in place before the panel chooses which node to
    // listen on.
    j["children"][0]["components"][2]["isMove"] = floating;
    touch = Resources::InstantiateJson(j, "test/joystick.json", canvasNode);
    ASSERT_NE(touch, nullptr);
    joy = touch->Find("Joystick")->GetComponent<JoysticksPanel>();
    joy->BeginJoysticks = [this](bool on) { Log("begin", on); };
    joy->OnTouchStart = [this](bool on) { Log("touch", on); };
    joy->UpdateAngle = [this](float a) {
      Log("angle", a);
      angles.push_back(a);
    };
    joy->UpdateVertical = [this](float v) { Log("vertical", v); };
    joy->UpdateHorizontal = [this](float h) { Log("horizontal", h); };
    joy->UpdateDir = [this](Vector2 d) { dirs.push_back(d); };
    joy->UpdateDrag = [this](Vector2 d) { drags.push_back(d); };
    joy->OnPointEnter = [this](PointerEventData&) { Log("click", 1); };
    Frame();
  }
  // Bools stream as 1 or 0 and a zero float as 0, which gives the "begin:1" and "vertical:0" forms
  // that tests compare.
  template <class T>
  void Log(const char* what, T v) {
    std::ostringstream os;
    os << what << ":" << v;
    log.push_back(os.str());
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  // Only queues the event. Several pushes before one Frame are delivered in order and separately,
  // so three moves can give three drag callbacks.
  void Push(PointerPhase ph, Vector2 px) { engine.input().PushPointer(ph, px); }
  RectTransform* Rect(const char* name) { return touch->Find(name)->GetComponent<RectTransform>(); }
  Vector2 Anchored(const char* name) { return Rect(name)->anchoredPosition(); }
  size_t Count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }

  Engine engine;
  Node* canvasNode = nullptr;
  Node* touch = nullptr;
  JoysticksPanel* joy = nullptr;
  std::vector<std::string> log;
  std::vector<float> angles;
  std::vector<Vector2> dirs, drags;
};

TEST_F(JoystickTest, StartMeasuresTheLayout) {
  Build(true);
  EXPECT_FLOAT_EQ(joy->radius, 160);
  EXPECT_EQ(joy->oldPos, Vector3(540, 400, 0));
  EXPECT_FLOAT_EQ(joy->xSreenWRadio, 2);
  EXPECT_FLOAT_EQ(joy->yScreenHRadio, 2);
  EXPECT_EQ(joy->relay(), touch->GetComponent<Event_OnVessaEvent>());  // floating: listens on the parent panel
}

// Angles lie in (0, 360]: straight up is 360, not 0, and a zero offset also reads 360. For (-1,
// -1), atan2 gives -135 degrees and 90 - (-135) = 225; for (-1, 0), 90 - 180 = -90 wraps to 270.
TEST_F(JoystickTest, AngleIsClockwiseFromUpOneEventBehindTheFinger) {
  Build(true);
  struct Case {
    Vector2 dir;
    float angle;
  } cases[] = {{{1, 0}, 90}, {{-1, 0}, 270}, {{0, -1}, 180}, {{0, 1}, 360}, {{1, 1}, 45}, {{-1, -1}, 225}};
  // Each round presses and lifts again so that the handle starts on the base and the first angle
  // is 360 once more.
  for (const Case& c : cases) {
    angles.clear();
    dirs.clear();
    Push(PointerPhase::Down, kCentre);
    Push(PointerPhase::Move, kCentre + c.dir * 15.0f);  // past the threshold: begin drag + first drag
    Push(PointerPhase::Move, kCentre + c.dir * 40.0f);
    Push(PointerPhase::Move, kCentre + c.dir * 60.0f);
    Push(PointerPhase::Up, kCentre + c.dir * 60.0f);
    Frame();
    ASSERT_EQ(angles.size(), 3u);
    // The first drag after the touch: the handle still sits on the base.
    EXPECT_FLOAT_EQ(angles[0], 360);
    EXPECT_EQ(dirs[0], Vector2(0, 0));
    EXPECT_NEAR(angles[1], c.angle, 1e-3f) << c.dir.x << "," << c.dir.y;
    EXPECT_NEAR(angles[2], c.angle, 1e-3f);
    EXPECT_NEAR(joy->Angle(), c.angle, 1e-3f);
  }
}

TEST_F(JoystickTest, KnobStaysOnTheCircleWhileDirReportsTheFullOffset) {
  Build(true);
  Push(PointerPhase::Down, kCentre);
  Push(PointerPhase::Move, kCentre + Vector2(20, 0));
  Push(PointerPhase::Move, kCentre + Vector2(400, 0));  // 800 canvas units out
  Frame();
  // The axes and the knob already reflect the 400 pixel move, whereas the angle and dir callbacks
  // use the handle position from before it.
  EXPECT_NEAR(joy->Horizontal(), 1, 1e-5f);
  EXPECT_NEAR(joy->Vertical(), 0, 1e-5f);
  Vector2 knob = Anchored("Knob") - Anchored("Joystick");
  EXPECT_NEAR(knob.x, 160, 1e-3f);
  EXPECT_NEAR(knob.y, 0, 1e-3f);
  // The dir callback lags by one event, so this extra one pixel move is what brings the 800 unit
  // offset into dirs[2].
  Push(PointerPhase::Move, kCentre + Vector2(401, 0));
  Frame();
  ASSERT_EQ(dirs.size(), 3u);
  EXPECT_NEAR(dirs[1].x, 40, 1e-3f);   // the handle after the first drag
  EXPECT_NEAR(dirs[2].x, 800, 1e-3f);  // unclamped
  EXPECT_NEAR(joy->Horizontal(), 1, 1e-5f);
  EXPECT_EQ(drags.back(), Vector2(1, 0));  // pointer movement in pixels
  // Inside the circle the knob follows the handle: 60 units up-right.
  Push(PointerPhase::Move, kCentre + Vector2(30, 0));
  Push(PointerPhase::Move, kCentre + Vector2(31, 0));
  Frame();
  // 31 pixels are 62 canvas units, inside the radius of 160, so the axis is 62 / 160 = 0.3875 with
  // no clamping.
  EXPECT_NEAR(joy->Horizontal(), 62.0f / 160, 1e-4f);
}

TEST_F(JoystickTest, FloatingTouchFollowsTheFingerAndReturnsHome) {
  Build(true);
  Vector2 touchAt{100, 600};  // px: canvas (200, 1200)
  Push(PointerPhase::Down, touchAt);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"touch:1"}));
  for (const char* n : {"Joystick", "Handle", "Knob"}) EXPECT_EQ(Anchored(n), Vector2(200, 1200)) << n;
  Push(PointerPhase::Move, touchAt + Vector2(0, 30));
  Frame();
  EXPECT_TRUE(joy->isEnter);
  EXPECT_EQ(Anchored("Joystick"), Vector2(200, 1200));  // the base stays where the drag began
  log.clear();
  Push(PointerPhase::Up, touchAt + Vector2(0, 30));
  Frame();
  // The order is part of the check: the touch ends first, then the axes are zeroed, and begin:0
  // comes last. No click follows, because the press became a drag.
  EXPECT_EQ(log, (std::vector<std::string>{"touch:0", "vertical:0", "horizontal:0", "begin:0"}));
  EXPECT_FALSE(joy->isEnter);
  EXPECT_EQ(joy->Horizontal(), 0);
  EXPECT_EQ(joy->Vertical(), 0);
  EXPECT_FLOAT_EQ(joy->Angle(), 360);  // kept: end of drag publishes no angle
  for (const char* n : {"Joystick", "Handle", "Knob"}) EXPECT_EQ(Anchored(n), Vector2(540, 400)) << n;
}

TEST_F(JoystickTest, LiftingWithoutDragEndsTheTouchAndClicks) {
  Build(true);
  Push(PointerPhase::Down, {400, 700});
  Push(PointerPhase::Move, {404, 700});  // under the drag threshold
  Push(PointerPhase::Up, {404, 700});
  Frame();
  // Four pixels of travel start no drag, so there is no begin entry and no axis reset. The release
  // ends the touch before the click arrives.
  EXPECT_EQ(log, (std::vector<std::string>{"touch:1", "touch:0", "click:1"}));
}

// Without isMove the relay sits on the base itself, so only the base's own rect reacts: 80 pixels
// either side of (270, 200).
TEST_F(JoystickTest, FixedModeReactsOnlyToDragsOnTheBase) {
  Build(false);
  EXPECT_EQ(joy->relay(), touch->Find("Joystick")->GetComponent<Event_OnVessaEvent>());
  Push(PointerPhase::Down, {60, 800});  // on the parent panel, off the base
  Push(PointerPhase::Move, {160, 800});
  Push(PointerPhase::Up, {160, 800});
  Frame();
  EXPECT_TRUE(log.empty());
  Push(PointerPhase::Down, kCentre + Vector2(10, 10));
  Push(PointerPhase::Move, kCentre + Vector2(30, 10));
  Push(PointerPhase::Move, kCentre + Vector2(60, 10));
  Frame();
  EXPECT_EQ(log.front(), "begin:1");
  EXPECT_EQ(Count("touch:1"), 0u);
  EXPECT_FALSE(joy->isEnter);  // only the floating mode tracks it
  EXPECT_EQ(Anchored("Joystick"), Vector2(540, 400));
  // The handle was on the base's centre, so the second drag points at the first drag's finger.
  ASSERT_EQ(angles.size(), 2u);
  // The first drag left the handle 30 pixels right of the centre and 10 above it: 90 - 18.43 =
  // 71.57 degrees. The move to (60, 10) does not count yet.
  EXPECT_NEAR(angles[1], 90 - std::atan2(10.0f, 30.0f) * Mathf::Rad2Deg, 1e-3f);
  Push(PointerPhase::Up, kCentre + Vector2(60, 10));
  Frame();
  EXPECT_EQ(log.back(), "begin:0");
  // The parent's pivot (0.5, 0.2083333) on the 1080x1920 canvas lies at (540, 400). With another
  // pivot, local zero would no longer match the base.
  EXPECT_NEAR(Vec::Distance(Anchored("Knob"), Vector2(540, 400)), 0, 1e-3f);  // local zero is the base's centre
  EXPECT_NEAR(Vec::Distance(Anchored("Handle"), Vector2(540, 400)), 0, 1e-3f);
}

TEST_F(JoystickTest, DestroyUnhooksOnlyTheDragHandlers) {
  Build(true);
  // The relay belongs to the parent panel, so it outlives the joystick node. It is fetched first
  // because joy must not be used after the destroy.
  Event_OnVessaEvent* relay = joy->relay();
  Destroy(joy->node());
  Frame();
  EXPECT_TRUE(relay->OnBeginDragEvent.empty());
  EXPECT_TRUE(relay->OnDragEvent.empty());
  EXPECT_TRUE(relay->OnEndDragEvent.empty());
  EXPECT_EQ(relay->OnPointerDownEvent.size(), 1u);
  EXPECT_EQ(relay->OnPointerEventUpEvent.size(), 1u);
  EXPECT_EQ(relay->OnPointerClickEvent.size(), 1u);
  // The handlers left behind do nothing once the panel is gone.
  Push(PointerPhase::Down, kCentre);
  // A press and lift without movement exercises the down, up and click handlers, the three kinds
  // that stay registered.
  Push(PointerPhase::Up, kCentre);
  Frame();
  EXPECT_TRUE(log.empty());
}

TEST_F(JoystickTest, TearingDownTheWholeCanvasIsQuiet) {
  Build(true);
  Destroy(canvasNode);  // relay and panel go in the same frame
  Frame();
  SUCCEED();
}

// The panel measured a ratio of 2 at start-up. Applying it after the resize would put the handle
// at (600, 1000) instead of (300, 500).
TEST_F(JoystickTest, ResizedScreenStillPutsTheHandleUnderTheFinger) {
  Build(true);
  engine.input().SetScreenSize(1080, 2340);  // canvas 1080x2340, one unit per pixel
  Frame();
  Push(PointerPhase::Down, {300, 500});
  Frame();
  EXPECT_EQ(Anchored("Handle"), Vector2(300, 500));
}

TEST_F(JoystickTest, ZeroWidthPanelPublishesNoNaN) {
  Build(true);
  // Set after Build because start-up measures the radius from the layout and would overwrite it.
  joy->radius = 0;
  Push(PointerPhase::Down, kCentre);
  Push(PointerPhase::Move, kCentre + Vector2(20, 0));
  Push(PointerPhase::Move, kCentre + Vector2(40, 0));
  Frame();
  // NaN compares unequal to everything, so these equality checks also reject a 0 / 0 result.
  EXPECT_EQ(joy->Horizontal(), 0);
  EXPECT_EQ(joy->Vertical(), 0);
}

// Build is skipped so that handlerbarRect and barRect stay unset. The drag handlers are then
// called directly and must cope without the rects or a relay.
TEST_F(JoystickTest, MissingRectsLeaveThePanelIdleWithAnError) {
  RegisterPlatformComponents();
  RegisterGameComponents();
  canvasNode = engine.activeScene().CreateNode("Canvas");
  canvasNode->AddComponent<Canvas>();
  Node* n = canvasNode->CreateChild("Joystick");
  n->AddComponent<RectTransform>();
  LogCapture capture;
  auto* panel = n->AddComponent<JoysticksPanel>();
  Frame();
  EXPECT_TRUE(capture.Contains("JoysticksPanel \"Canvas/Joystick\"", LogLevel::Error));
  PointerEventData e;
  panel->OnDrag(e);
  panel->OnEndDrag(e);
  EXPECT_EQ(panel->relay(), nullptr);
}

TEST_F(JoystickTest, ShippedMovementJoystickIsFloating) {
  RegisterPlatformComponents();
  RegisterGameComponents();
  Resources::SetRoot(PANMIRE_ASSETS);
  canvasNode = engine.activeScene().CreateNode("Canvas");
  canvasNode->AddComponent<Canvas>();
  Node* t = Resources::Instantiate("prefabs/ui/MoveJoystick", canvasNode);
  ASSERT_NE(t, nullptr);
  Frame();
  auto* panel = t->Find("Joystick")->GetComponent<JoysticksPanel>();
  EXPECT_TRUE(panel->isMove);
  EXPECT_GT(panel->radius, 0);
  EXPECT_EQ(panel->relay(), t->GetComponent<Event_OnVessaEvent>());
}
