/*
 * Covers interstitials that the layer asks for by itself, from the repeating timer beneath them up
 * to the advert on screen. Remote values switch the feature on, the game can switch it off, and
 * the timer's requests still pass through the normal pacing. Remote values have to be set before
 * Start, which takes three seconds of engine time that the tests count in.
 */
#include "AdvertWorld.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "publisher/AutoIntersititialManager.h"
#include "publisher/OrvoAnalyticsManager.h"
#include "publisher/PXNUtils.h"
#include "publisher/TimerCounter.h"

namespace {

using pm::AdKind;

class AutoInterstitialTest : public AdvertWorld {};

TEST_F(AutoInterstitialTest, ATimerRepeatsItsCountAndCanBePausedAndCancelled) {
  auto* timer = engine->activeScene().CreateNode("Timer")->AddComponent<TimerCounter>();
  int fired = 0;
  timer->StartTimer([&fired] { ++fired; }, 1.0f, 3, false);
  // 0.75 s is short of the one-second interval, and 0.5 s more makes 1.25 s, past it. While
  // paused, five seconds add no count.
  Run(0.75);
  EXPECT_EQ(fired, 0);
  Run(0.5);
  EXPECT_EQ(fired, 1);
  timer->PauseTimer(true);
  Run(5);
  EXPECT_EQ(fired, 1);
  timer->PauseTimer(false);
  Run(5);
  EXPECT_EQ(fired, 3) << "three repetitions, then it stops";
  EXPECT_FALSE(timer->IsRunning());

  timer->StartTimer([&fired] { ++fired; }, 0, 1, false);
  EXPECT_EQ(fired, 4) << "no time: at once";
  timer->StartTimer([&fired] { ++fired; }, 1.0f, 5, false);
  // Cancelled before its first second is over, so none of its five repetitions runs.
  timer->CancelTimer();
  Run(3);
  EXPECT_EQ(fired, 4);
}

TEST_F(AutoInterstitialTest, SwitchedOffByTheGameTheLayerAsksForNothing) {
  Remote({{"Auto_Show_IVSwitch_OnlineParam", 1}});
  Start();
  // The remote switch is on, so what keeps the adverts away here is the game's own switch.
  PXNUtils::ActiveAutoIV(false);
  Run(120);
  EXPECT_EQ(ads().Shows(AdKind::Interstitial), 0u);
  EXPECT_FALSE(AutoIntersititialManager::Instance().t->IsRunning());
}

TEST_F(AutoInterstitialTest, WhenSwitchedOnItAsksThroughThePacingOnceEnoughTimeHasPassed) {
  Remote({{"Auto_Show_IVSwitch_OnlineParam", 1}, {"Auto_Show_IV_MinTime_OnlineParam", 20}});
  Start();
  auto& autoIv = AutoIntersititialManager::Instance();
  EXPECT_FALSE(autoIv.t->IsRunning()) << "paused until an advert has closed";
  PXNUtils::ActiveAutoIV(true);
  EXPECT_TRUE(autoIv.t->IsRunning());
  Run(16);  // engine time 19: not more than 20 s since the start
  EXPECT_EQ(ads().Shows(AdKind::Interstitial), 0u);
  // Engine time is now 3 + 16 + 4 = 23, past the 20 s minimum, so the next tick of the timer gets
  // its advert.
  Run(4);
  ASSERT_EQ(ads().Shows(AdKind::Interstitial), 1u);
  EXPECT_EQ(ads().requests.back().placement, "autoShowIntersititial");
  Run(ads().watchSeconds + 1);
  EXPECT_EQ(autoIv.InterstitialShowCount, 1);
  EXPECT_TRUE(autoIv.t->IsRunning()) << "running again once it closed";
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "AUTO_1_0_20"), 1) << "the settings, once";
}

TEST_F(AutoInterstitialTest, ARequestThePacingRefusesLetsTheTimerRunOn) {
  // With a minimum time of 0 the automatic side asks from its first tick, and `IV1_PreTimesN` of 2
  // makes the pacing refuse the first two requests. The third can come only if a refusal leaves
  // the timer running.
  Remote({{"Auto_Show_IVSwitch_OnlineParam", 1}, {"Auto_Show_IV_MinTime_OnlineParam", 0}, {"IV1_PreTimesN", 2}});
  Start();
  PXNUtils::ActiveAutoIV(true);
  Run(7);  // two requests refused by the first-N rule
  EXPECT_EQ(ads().Shows(AdKind::Interstitial), 0u);
  Run(6);
  EXPECT_EQ(ads().Shows(AdKind::Interstitial), 1u) << "the refused requests stopped the automatic interstitials";
}

}  // namespace
