/*
 * Checks how coins are paid in growing instalments. Instalment is tested alone as a table; the
 * other tests run PayStep in a started game, where Pay1 takes coins from the user, adds them to a
 * total held by the caller, and counts its steps in payNum, which sizes the next instalment.
 * LevelUp clears that total and the count, so the ramp starts over.
 */
#include <gtest/gtest.h>

#include "core/PayStep.h"
#include "core/SceneWorld.h"
#include "platform/services/Analytics.h"

namespace {

// The uncapped rows agree with payNum / 5 in whole numbers and at least 1: 9 gives 1, 14 gives 2,
// 52 gives 10. Step 30 would give 6, but 4 coins held or 3 left to pay cut it down.
TEST(PayStepRamp, InstalmentGrowsEveryFiveStepsWithinWhatIsHeldAndLeft) {
  struct Case {
    int payNum, coins, left, expect;
  } cases[] = {
      {0, 1000, 100, 1},  {9, 1000, 100, 1},  {10, 1000, 100, 2},  {14, 1000, 100, 2}, {15, 1000, 100, 3},
      {19, 1000, 100, 3}, {20, 1000, 100, 4}, {52, 1000, 100, 10}, {30, 4, 100, 4},  // no more than held
      {30, 1000, 3, 3},                                                              // no more than left
      {30, 0, 100, 1},  // never below one: the coin check refuses it
      {30, 1000, 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PayStep::Instalment(c.payNum, c.coins, c.left), c.expect)
        << "step " << c.payNum << " coins " << c.coins << " left " << c.left;
}

class PayStepTest : public SceneWorld {
 protected:
  void SetUp() override {
    SceneWorld::SetUp();
    StartGame();
    // Created after StartGame so that it belongs to the running scene, which owns it; the pointer
    // is not freed here.
    tip = engine->activeScene().CreateNode("Tip");
  }
  pm::Node* tip = nullptr;
};

TEST_F(PayStepTest, ThousandCoinsIntoAPriceOfHundredRampUpAndEndOnTheRemainder) {
  user().Coin = 1000;
  PayStep step;
  int paid = 0;
  std::vector<int> moved;
  while (paid < 100) {
    int before = paid;
    ASSERT_TRUE(step.Pay1(100, paid, tip));
    moved.push_back(paid - before);
    EXPECT_EQ(step.everyPay, moved.back());
    // Ends the test if the payments stop adding up, instead of looping on.
    ASSERT_LT(moved.size(), 100u);
  }
  // 1 coin for ten steps, then 2, 3, 4, 5 for five steps each (80 paid),
  // then 6 a step until only the remainder is left.
  std::vector<int> expect(10, 1);
  for (int k : {2, 3, 4, 5}) expect.insert(expect.end(), 5, k);
  // Steps 30 to 32 bring the total from 80 to 98; step 33 would pay 6 again, but only 2 are left.
  for (int k : {6, 6, 6, 2}) expect.push_back(k);
  EXPECT_EQ(moved, expect);
  EXPECT_EQ(paid, 100);
  EXPECT_EQ(user().Coin, 900);
  EXPECT_EQ(step.payNum, static_cast<int>(moved.size()));
}

TEST_F(PayStepTest, NothingMovesWithoutCoinsWhenRefusedOrWhenPaidUp) {
  struct Case {
    const char* what;
    int coins, paid;
    bool refuses;
  } cases[] = {{"no coins", 0, 0, false}, {"refused", 50, 0, true}, {"paid up", 50, 30, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    user().Coin = c.coins;
    // A fresh PayStep for each row, so a payNum of 0 afterwards means that the refused call was
    // not counted.
    PayStep step;
    int paid = c.paid;
    size_t sounds = pm::Audio::nullBackend()->played.count();
    EXPECT_FALSE(step.Pay1(30, paid, tip, c.refuses));
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(user().Coin, c.coins);
    EXPECT_EQ(step.payNum, 0);
    EXPECT_EQ(pm::Audio::nullBackend()->played.count(), sounds);
  }
}

TEST_F(PayStepTest, APaidCoinSoundsTicksAndJumpsFromTheAvatarToThePad) {
  user().Coin = 5;
  tip->SetPosition({3, 2, 1});
  size_t sounds = pm::Audio::nullBackend()->played.count();
  size_t pulses = haptics().pulses.size();
  // The flying coin is a new root of the scene, so it is found as the last root and its removal
  // shows as the old count.
  size_t roots = engine->activeScene().roots().size();
  PayStep step;
  int paid = 0;
  ASSERT_TRUE(step.Pay1(30, paid, tip));
  EXPECT_EQ(pm::Audio::nullBackend()->played.back()->clip, "payCoinAudio");
  EXPECT_EQ(pm::Audio::nullBackend()->played.count(), sounds + 1);
  ASSERT_EQ(haptics().pulses.size(), pulses + 1);
  EXPECT_EQ(haptics().pulses.back(), pm::HapticPulse::Selection);
  ASSERT_EQ(engine->activeScene().roots().size(), roots + 1);
  pm::Node* coin = engine->activeScene().roots().back().get();
  EXPECT_NEAR(pm::Vec::Distance(coin->position(), player().node()->position()), 0, 0.01);
  // The coin node is destroyed during this run, so the pointer must not be used after it.
  Run(0.34);
  // Landed on the pad's anchor and gone.
  EXPECT_EQ(engine->activeScene().roots().size(), roots);
}

TEST_F(PayStepTest, LevelUpRestartsTheRampStopsTheAvatarPayingAndPausesThePad) {
  pm::Node* pad = engine->activeScene().CreateNode("Pad");
  auto* trigger = pad->AddComponent<pm::BoxCollider>();
  trigger->isTrigger = true;
  PayStep step;
  // At step 17 the next instalment would be 3, so the reset to 0 makes a real difference.
  step.payNum = 17;
  int paid = 30, level = 2;
  player().canPay = true;
  step.LevelUp(&map(), paid, level, trigger, "cooker_level");
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(level, 3);
  EXPECT_EQ(step.payNum, 0);
  EXPECT_FALSE(player().canPay);
  EXPECT_FALSE(trigger->enabled());
  // The trigger is still off after 0.4 s and back on after 0.55 s, which brackets the pause.
  Run(0.4);
  EXPECT_FALSE(trigger->enabled());
  Run(0.15);
  EXPECT_TRUE(trigger->enabled());
  auto& events = static_cast<pm::MemoryAnalyticsSink&>(*pm::Services::Get().analytics).events;
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().event, "cooker_level");
  // The event carries the level after the increase, as text: 2 became 3.
  EXPECT_EQ(events.back().params, (nlohmann::json{{"upgrade_level", "3"}}));
}

}  // namespace
