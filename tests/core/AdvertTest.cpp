#include <gtest/gtest.h>

#include "GameWorld.h"
#include "platform/engine/Log.h"
#include "platform/services/RemoteConfig.h"
#include "publisher/AutoIntersititialManager.h"
#include "publisher/PXNSDKManager.h"

namespace {

// The game's advert entry points over the whole advert layer and the test advert network.
class AdvertTest : public GameWorld {
 protected:
  // Start-up with the network answering as `b`, and time for the first loads.
  void Start(pm::AdBehaviour b = pm::AdBehaviour::Ok) {
    ads().behaviour = b;
    game().SetGameConfig();
    Run(2.5);
  }
  // Long enough for a test advert to play, pay and close by itself.
  double AdvertSeconds() { return ads().watchSeconds + ads().rewardShownSeconds + 0.2; }
  // The placement of the last advert the network was asked to show.
  std::string LastShown() {
    for (auto it = ads().requests.rbegin(); it != ads().requests.rend(); ++it)
      if (it->show) return it->placement;
    return "";
  }
  static constexpr const char* kNotReady = "The video is not ready yet, please try again later";
};

TEST_F(AdvertTest, RewardArrivesOnceTheAdvertWasWatched) {
  Start();
  int rewarded = 0;
  game().adTimer = 40;
  game().PlayVideoAD("Luck", [&rewarded] { ++rewarded; });
  Run(0.1);
  EXPECT_EQ(rewarded, 0);  // still watching
  Run(AdvertSeconds());
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(game().adTimer, 0);
  ASSERT_EQ(ads().Shows(pm::AdKind::Rewarded), 1u);
  EXPECT_EQ(LastShown(), "Luck");
}

// The wheel's reward may offer the next spin at once: the action that is
// running starts another advert, which keeps its own action.
TEST_F(AdvertTest, RewardThatStartsAnotherAdvertKeepsRunningAndTheSecondRewardIsItsOwn) {
  Start();
  struct Alive {
    explicit Alive(bool* g) : gone(g) {}
    ~Alive() { *gone = true; }
    bool* gone;
  };
  bool firstGone = false, firstGoneWhileRunning = false;
  int first = 0, second = 0;
  auto alive = std::make_shared<Alive>(&firstGone);
  game().PlayVideoAD("Luck", [alive, &first, &second, &firstGone, &firstGoneWhileRunning] {
    // Only locals after the nested call: this closure must still exist, but check it without touching it.
    bool* gone = &firstGone;
    bool* goneWhileRunning = &firstGoneWhileRunning;
    int* count = &first;
    GameSet::Instance().PlayVideoAD("Luck", [&second] { ++second; });
    *goneWhileRunning = *gone;
    ++*count;
  });
  alive.reset();  // only the request holds it now
  Run(AdvertSeconds());
  EXPECT_EQ(first, 1);
  EXPECT_FALSE(firstGoneWhileRunning) << "the running reward action was destroyed by the advert it started";
  EXPECT_TRUE(firstGone);  // released once it has run
  // The next advert was still loading: that request failed and pays nothing, then or later.
  EXPECT_EQ(second, 0);
  Run(AdvertSeconds());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  game().PlayVideoAD("Luck", [&second] { ++second; });
  Run(AdvertSeconds());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(AdvertTest, TwoOverlappingRequestsEachGetOnlyTheirOwnOutcome) {
  auto& gm = AddGameManager();
  Start();
  int first = 0, second = 0;
  game().PlayVideoAD("free_coin", [&first] { ++first; });
  Run(0.5);
  game().PlayVideoAD("Skin", [&second] { ++second; });  // the first is still on screen
  EXPECT_EQ(gm.toasts, std::vector<std::string>{kNotReady});
  Run(AdvertSeconds());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0) << "the first advert's reward went to the second request";
  EXPECT_EQ(ads().Shows(pm::AdKind::Rewarded), 1u);
}

TEST_F(AdvertTest, NoRewardWhenTheAdvertFailsIsCancelledOrMissing) {
  for (auto b : {pm::AdBehaviour::Fail, pm::AdBehaviour::None, pm::AdBehaviour::Cancel}) {
    SCOPED_TRACE(pm::AdBehaviourName(b));
    TearDown();
    SetUp();
    auto& gm = AddGameManager();
    Start(b);
    int rewarded = 0;
    game().adTimer = 40;
    game().PlayVideoAD("free_coin", [&rewarded] { ++rewarded; });
    Run(AdvertSeconds());
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(game().adTimer, 40);
    EXPECT_EQ(gm.toasts, std::vector<std::string>{kNotReady});
  }
}

TEST_F(AdvertTest, TheAdvertFreeFlagStopsInterstitialsOnly) {
  auto& gm = AddGameManager();
  Start();
  game().userData.isNoAD = true;
  game().adTimer = 33;
  game().PlayInsertAD("Auto");
  Run(0.5);
  EXPECT_EQ(game().adTimer, 33);
  EXPECT_EQ(ads().Shows(pm::AdKind::Interstitial), 0u);
  EXPECT_TRUE(gm.touches.empty());
  int rewarded = 0;
  game().PlayVideoAD("double_coin", [&rewarded] { ++rewarded; });
  Run(AdvertSeconds());
  EXPECT_EQ(rewarded, 1) << "rewarded adverts are the player's choice";

  game().userData.isNoAD = false;
  Run(11);  // the pacing wants more than 10 s since the last advert closed
  game().PlayInsertAD("Auto");
  EXPECT_EQ(game().adTimer, 0);
  EXPECT_EQ(gm.touches, std::vector<bool>{false});
  Run(AdvertSeconds());
  ASSERT_EQ(ads().Shows(pm::AdKind::Interstitial), 1u);
  EXPECT_EQ(LastShown(), "Auto");
  EXPECT_EQ(AutoIntersititialManager::Instance().InterstitialShowCount, 1);
}

TEST_F(AdvertTest, StartUpSwitchesTheAdvertLayersOwnInterstitialsOff) {
  Start();
  EXPECT_FALSE(AutoIntersititialManager::Instance().mIsActive);
}

TEST_F(AdvertTest, RemoteParametersAnswerTheBuiltInTableUntilFetched) {
  game().SetGameConfig();
  auto& sdk = PXNSDKManager::Instance();
  EXPECT_EQ(sdk.GetConfigStr("ShowLuckRotate", "1"), "0");
  EXPECT_EQ(sdk.GetConfigStr("NextLevelPay", ""), "70,300,450,600,600");
  EXPECT_EQ(sdk.GetConfigInt("inter_Time", 5), 60);
  EXPECT_EQ(sdk.GetConfigInt("IV2_MinTimeL", 5), 15) << "the advert layer's own parameters are in the table too";
  EXPECT_FALSE(sdk.GetConfigBool("ShowMoreGame", true));

  pm::LogCapture log;
  EXPECT_EQ(sdk.GetConfigStr("NoSuchKey", "fallback"), "fallback");
  EXPECT_TRUE(log.Contains("NoSuchKey", pm::LogLevel::Error));
}

TEST_F(AdvertTest, RemoteValuesReplaceTheTableOnceFetched) {
  pm::ProcessState::Reset();
  pm::Services::InstallMemory(kNow);
  auto remote = std::make_unique<pm::StandInRemoteConfig>();
  remote->SetRemoteValues({{"ShowLuckRotate", 1}, {"GoodsData", "5,6,3,3,3,3,3"}});
  pm::Services::Get().remoteConfig = std::move(remote);
  game().SetGameConfig();
  auto& sdk = PXNSDKManager::Instance();
  EXPECT_EQ(sdk.GetConfigStr("ShowLuckRotate", ""), "0");
  Run(2);
  EXPECT_EQ(sdk.GetConfigStr("ShowLuckRotate", ""), "1");
  EXPECT_TRUE(sdk.GetConfigBool("ShowLuckRotate", false));
  EXPECT_EQ(sdk.GetConfigStr("GoodsData", ""), "5,6,3,3,3,3,3");
  EXPECT_EQ(sdk.GetConfigInt("LuckNum", 0), 3);  // not sent: the default registered with the service
}

}  // namespace
