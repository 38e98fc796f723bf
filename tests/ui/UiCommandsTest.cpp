/*
 * Drives the scripted "joy" and "click" commands through a headless runner and checks what reaches
 * the UI, or which error text comes back. A test calls Start with the script, adds nodes under the
 * canvas, and then calls Run; the nodes must come after Start because it creates the runner and
 * canvas they hang on. Button presses are recorded in a list on the fixture, while joystick
 * callbacks are recorded in locals of the test. The last test instead launches the built program
 * and reads its exit status and output.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "characters/JoystickTarget.h"
#include "characters/JoysticksPanel.h"
#include "engine/TempDir.h"
#include "headless/Runner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace pm;

// A runner whose scene gets a canvas kept across the scene loads, so the
// commands can be tried before the game's own HUD exists.
class UiCommandsTest : public ::testing::Test {
 protected:
  // Can be called repeatedly in one test: each call overwrites s.txt and replaces the runner and
  // canvasNode, but leaves clicked alone.
  void Start(const std::string& script) {
    Resources::SetRoot(PANMIRE_ASSETS);
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before Prepare runs.
    std::ofstream(dir.path / "s.txt") << script;
    panmire::Options o;
    o.mode = panmire::Mode::Headless;
    o.saveDir = (dir.path / "save").string();
    o.script = (dir.path / "s.txt").string();
    runner = std::make_unique<panmire::Runner>(o);
    std::string error;
    ASSERT_TRUE(runner->Prepare(error)) << error;
    runner->StartProcessState();
    canvasNode = runner->engine().activeScene().CreateNode("Canvas");
    canvasNode->AddComponent<Canvas>();
    DontDestroyOnLoad(canvasNode);
  }
  void Run() {
    // Frame runs before scriptDone is asked, so at least one frame is always played. The loop also
    // ends when Frame returns false.
    while (runner->Frame(runner->frameInterval()) && !runner->scriptDone()) {}
  }
  Node* Button(Node* parent, const std::string& name, Vector2 pos) {
    Node* n = parent->CreateChild(name);
    auto* rt = n->AddComponent<RectTransform>();
    rt->sizeDelta = {300, 120};
    rt->SetAnchoredPosition(pos);
    n->AddComponent<Image>();
    // The pm:: prefix is required, since this helper's own name hides the component type inside
    // the fixture.
    n->AddComponent<pm::Button>()->onClick.Add([this, name] { clicked.push_back(name); });
    return n;
  }

  // Declared before runner, so it is destroyed after it and the save directory outlives the
  // runner.
  TempDir dir;
  std::unique_ptr<panmire::Runner> runner;
  Node* canvasNode = nullptr;
  std::vector<std::string> clicked;
};

TEST_F(UiCommandsTest, JoyHoldsTheMovementJoystickAtAnAngleAndDeflection) {
  // Degrees run clockwise from up: horizontal is amount * sin(deg) and vertical is amount *
  // cos(deg). For 135 and 0.8 that gives about 0.566 and -0.566. An input of 0 is expected to be
  // reported as 360.
  struct Case {
    float deg, amount, seconds;
    float angle, horizontal, vertical;
  } cases[] = {
      {90, 1, 1.0f, 90, 1, 0},
      {270, 0.5f, 0.5f, 270, -0.5f, 0},
      {0, 1, 0.3f, 360, 0, 1},
      {135, 0.8f, 0.4f, 135, 0.8f * std::sqrt(0.5f), -0.8f * std::sqrt(0.5f)},
  };
  for (const Case& c : cases) {
    std::ostringstream script;
    script << "wait 0.05\njoy " << c.deg << " " << c.amount << " " << c.seconds << "\n";
    Start(script.str());
    Node* touch = Resources::Instantiate("prefabs/ui/MoveJoystick", canvasNode);
    ASSERT_NE(touch, nullptr);
    auto* joy = touch->Find("Joystick")->GetComponent<JoysticksPanel>();
    JoystickTarget::Set(joy);
    std::vector<float> angles, hs, vs;
    std::vector<double> touches;
    joy->UpdateAngle = [&](float a) { angles.push_back(a); };
    joy->UpdateHorizontal = [&](float h) { hs.push_back(h); };
    joy->UpdateVertical = [&](float v) { vs.push_back(v); };
    // Fires on press and on release, so the difference between the two times is how long the stick
    // was held.
    joy->OnTouchStart = [&](bool) { touches.push_back(Time::timeAsDouble()); };
    Run();
    ASSERT_FALSE(runner->failed()) << runner->error();
    ASSERT_EQ(touches.size(), 2u);  // down, then up
    // The tolerance is about 0.042 s, or two and a half frames at 60 per second, because touches
    // land on frame boundaries.
    EXPECT_NEAR(touches[1] - touches[0], c.seconds, 2.5 / 60) << c.deg;
    // Also keeps the size() - 2 index below from wrapping around.
    ASSERT_GE(hs.size(), 3u);
    EXPECT_NEAR(angles.back(), c.angle, 0.2f) << c.deg;
    EXPECT_NEAR(hs[hs.size() - 2], c.horizontal, 0.02f) << c.deg;  // the hold, before the release zeroes it
    EXPECT_NEAR(vs[vs.size() - 2], c.vertical, 0.02f) << c.deg;
    EXPECT_EQ(hs.back(), 0.0f);
    EXPECT_FALSE(joy->isEnter);
  }
}

TEST_F(UiCommandsTest, JoyExplainsWhatIsMissing) {
  struct Case {
    const char* script;
    bool withJoystick;
    const char* error;
  } cases[] = {
      {"joy 90 1 1", false, "no movement joystick in this scene"},
      {"joy 90 1.5 1", true, "AMOUNT must be within 0..1"},
      {"joy east 1 1", true, "DEG must be a number"},
      {"joy 90 1 -1", true, "S must be seconds from 0 to 1e9"},
  };
  for (const Case& c : cases) {
    // The target is static and outlasts a case. Clearing it before Start means it does not point
    // at a panel of the runner being replaced, and the first case really has no joystick.
    JoystickTarget::Set(nullptr);
    Start(c.script);
    if (c.withJoystick)
      JoystickTarget::Set(Resources::Instantiate("prefabs/ui/MoveJoystick", canvasNode)
                              ->Find("Joystick")
                              ->GetComponent<JoysticksPanel>());
    Run();
    EXPECT_TRUE(runner->failed()) << c.script;
    EXPECT_NE(runner->error().find(c.error), std::string::npos) << runner->error();
  }
}

TEST_F(UiCommandsTest, JoyRefusesAJoystickHiddenUnderAPanel) {
  Start("wait 0.1\njoy 90 1 1\n");
  Node* touch = Resources::Instantiate("prefabs/ui/MoveJoystick", canvasNode);
  JoystickTarget::Set(touch->Find("Joystick")->GetComponent<JoysticksPanel>());
  // Created after the joystick, so this later sibling lies on top of it.
  Node* sheet = canvasNode->CreateChild("Sheet");
  auto* rt = sheet->AddComponent<RectTransform>();
  // Anchors at opposite corners with a zero sizeDelta stretch the sheet over the whole canvas,
  // wherever the joystick sits.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  sheet->AddComponent<Image>();
  Run();
  EXPECT_NE(runner->error().find("is covered by \"Canvas/Sheet\""), std::string::npos) << runner->error();
}

TEST_F(UiCommandsTest, ClickPressesTheButtonAtAPath) {
  Start("click Canvas/Panel/OkButton\nclick Canvas/Panel/Cancel\n");
  Node* panel = canvasNode->CreateChild("Panel");
  panel->AddComponent<RectTransform>()->sizeDelta = {1080, 1920};
  // The centres are 400 units apart and the buttons 120 high, so neither covers the other.
  Button(panel, "OkButton", {0, -200});
  Button(panel, "Cancel", {0, 200});
  Run();
  ASSERT_FALSE(runner->failed()) << runner->error();
  EXPECT_EQ(clicked, (std::vector<std::string>{"OkButton", "Cancel"}));
}

TEST_F(UiCommandsTest, ClickExplainsWhyItCannotPress) {
  struct Case {
    const char* path;
    const char* error;
  } cases[] = {
      {"Canvas/Nope", "no node at \"Canvas/Nope\""},
      {"Canvas/Hidden", "\"Canvas/Hidden\" is not active"},
      {"Canvas/Locked", "button \"Canvas/Locked\" is not interactable"},
      {"Canvas/Under", "\"Canvas/Under\" is covered by \"Canvas/Over\""},
      {"Canvas/Plain", "\"Canvas/Plain\" has nothing to click"},
  };
  // Every case builds all the nodes, but its script clicks just one path.
  for (const Case& c : cases) {
    Start(std::string("click ") + c.path + "\n");
    Button(canvasNode, "Hidden", {0, 0})->SetActive(false);
    Button(canvasNode, "Locked", {0, 0})->GetComponent<pm::Button>()->interactable = false;
    Button(canvasNode, "Under", {0, 500});
    // Same place and size as Under but added later, so it takes the hit. At y 500 the pair is
    // clear of the buttons at 0.
    Button(canvasNode, "Over", {0, 500});
    canvasNode->CreateChild("Plain")->AddComponent<RectTransform>();
    Run();
    EXPECT_TRUE(runner->failed()) << c.path;
    EXPECT_NE(runner->error().find(c.error), std::string::npos) << runner->error();
    // Nothing empties clicked between cases, so a press in one case would fail the later ones too.
    EXPECT_TRUE(clicked.empty());
  }
}

TEST(UiCommandsBinaryTest, ClickOnAMissingNodeStopsTheRunWithStatusTwo) {
  TempDir dir;
  // The click is the script's second line, which is the number the expected message quotes.
  std::ofstream(dir.path / "s.txt") << "wait 1.2\nclick Canvas/NoSuchButton\ndump\n";
  // Merging stderr into stdout lets the pipe catch the message whichever stream it is written to.
  std::string cmd = std::string(PANMIRE_BINARY) + " --headless --save-dir " + (dir.path / "save").string() +
                    " --script " + (dir.path / "s.txt").string() + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  // Called once the output is read to its end, since closing earlier could kill the program on a
  // write and change its status. The result is a wait status, so WEXITSTATUS extracts the exit
  // code.
  int st = pclose(p);
  EXPECT_EQ(WEXITSTATUS(st), 2) << out;
  EXPECT_NE(out.find("script line 2 (click): no node at \"Canvas/NoSuchButton\""), std::string::npos) << out;
}
