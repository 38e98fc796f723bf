/*
 * Checks that arrow keys steer the shipped movement joystick through the same touch and angle
 * callbacks a finger would trigger. SetUp loads the prefab, makes its panel the JoystickTarget and
 * requests the keyboard system; tests then set keys and run frames.
 */
#include <gtest/gtest.h>

#include "characters/JoystickTarget.h"
#include "characters/JoysticksPanel.h"
#include "characters/KeyboardJoystick.h"
#include "game/GameScenes.h"
#include "platform/Registration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"

using namespace pm;

namespace {
struct KeyboardJoystickTest : ::testing::Test {
  // Declared before engine, so these vectors are destroyed after it and the panel's callbacks have
  // valid targets for as long as the engine exists.
  std::vector<float> angles;
  std::vector<bool> touches;
  Engine engine;
  JoysticksPanel* panel = nullptr;

  void SetUp() override {
    RegisterPlatformComponents();
    RegisterGameComponents();
    Resources::SetRoot(PANMIRE_ASSETS);
    engine.input().SetScreenSize(540, 960);
    Node* canvas = engine.activeScene().CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    Node* t = Resources::Instantiate("prefabs/ui/MoveJoystick", canvas);
    ASSERT_NE(t, nullptr);
    panel = t->Find("Joystick")->GetComponent<JoysticksPanel>();
    panel->UpdateAngle = [this](float a) { angles.push_back(a); };
    panel->OnTouchStart = [this](bool on) { touches.push_back(on); };
    JoystickTarget::Set(panel);
    engine.GetSystem<KeyboardJoystick>();
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }
};
}  // namespace

TEST_F(KeyboardJoystickTest, KeysSteerThroughTheJoystickLikeAFinger) {
  struct Case {
    std::vector<Key> keys;
    float angle;
  };
  const Case cases[] = {
      {{Key::Right}, 90}, {{Key::Down}, 180}, {{Key::Left}, 270}, {{Key::Up}, 360}, {{Key::Up, Key::Right}, 45}};
  for (const auto& c : cases) {
    angles.clear();
    touches.clear();
    for (Key k : c.keys) engine.input().SetKey(k, true);
    // The first angle after a touch is 360 whatever the direction, and later ones trail the
    // pointer by an event, so several frames run and only the last angle is compared.
    Frames(6);
    ASSERT_FALSE(angles.empty());
    EXPECT_NEAR(angles.back(), c.angle, 0.5f);
    for (Key k : c.keys) engine.input().SetKey(k, false);
    Frames(2);
    // Exactly one press and one release per case, even when two keys are held together for a
    // diagonal.
    EXPECT_EQ(touches, (std::vector<bool>{true, false}));
  }
}

TEST_F(KeyboardJoystickTest, ARealFingerWins) {
  engine.input().PushPointer(PointerPhase::Down, {100, 100});
  Frames(1);
  // Drops anything the finger itself reported, so a later entry could only come from the key
  // press.
  touches.clear();
  engine.input().SetKey(Key::Right, true);
  Frames(4);
  EXPECT_TRUE(touches.empty());
  EXPECT_FALSE(engine.FindSystem<KeyboardJoystick>()->active());
}

TEST_F(KeyboardJoystickTest, NoJoystickNoPointer) {
  JoystickTarget::Set(nullptr);
  engine.input().SetKey(Key::Left, true);
  Frames(3);
  EXPECT_FALSE(engine.input().pointerHeld());
  EXPECT_TRUE(touches.empty());
}
