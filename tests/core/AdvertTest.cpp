#include <gtest/gtest.h>

#include "GameWorld.h"
#include "platform/engine/Log.h"
#include "platform/services/RemoteConfig.h"
#include "publisher/AutoIntersititialManager.h"
#include "publisher/PXNSDKManager.h"

namespace {

class AdvertTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    game().SetGameConfig();
  }
};

TEST_F(AdvertTest, RewardArrivesOnTheMainLoopAfterTheAdvert) {
  int rewarded = 0;
  game().adTimer = 40;
  game().PlayVideoAD("Luck", [&rewarded] { ++rewarded; });
  Run(0.1);
  EXPECT_EQ(rewarded, 0);  // still watching
  Run(ads().watchSeconds);
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(game().adTimer, 0);
  ASSERT_EQ(ads().requests.size(), 1u);
  EXPECT_EQ(ads().requests[0].placement, "Luck");
}

// The wheel's reward may offer the next spin at once: the action that is
// running starts another advert, which stores its own action.
TEST_F(AdvertTest, RewardThatStartsAnotherAdvertKeepsRunningAndTheSecondRewardIsItsOwn) {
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
  alive.reset();  // only the stored action holds it now
  Run(ads().watchSeconds + 0.5);
  EXPECT_EQ(first, 1);
  EXPECT_FALSE(firstGoneWhileRunning) << "the running reward action was destroyed by the advert it started";
  EXPECT_EQ(second, 0);
  Run(ads().watchSeconds + 0.5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(firstGone);  // released once it has run
}

TEST_F(AdvertTest, NoRewardWhenTheAdvertFailsIsCancelledOrMissing) {
  auto& gm = AddGameManager();
  for (auto b : {pm::AdBehaviour::Fail, pm::AdBehaviour::Cancel, pm::AdBehaviour::None}) {
    SCOPED_TRACE(pm::AdBehaviourName(b));
    ads().behaviour = b;
    gm.toasts.clear();
    int rewarded = 0;
    game().adTimer = 40;
    game().PlayVideoAD("free_coin", [&rewarded] { ++rewarded; });
    Run(ads().watchSeconds + 0.5);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(game().adTimer, 40);
    EXPECT_EQ(gm.toasts, std::vector<std::string>{"The video is not ready yet, please try again later"});
  }
}

TEST_F(AdvertTest, InterstitialIsSkippedInAdvertFreeMode) {
  auto& gm = AddGameManager();
  game().userData.isNoAD = true;
  game().adTimer = 33;
  game().PlayInsertAD("Auto");
  Run(0.5);
  EXPECT_EQ(game().adTimer, 33);
  EXPECT_TRUE(ads().requests.empty());
  EXPECT_TRUE(gm.touches.empty());

  game().userData.isNoAD = false;
  game().PlayInsertAD("Auto");
  EXPECT_EQ(game().adTimer, 0);
  EXPECT_EQ(gm.touches, std::vector<bool>{false});
  Run(ads().watchSeconds + 0.1);
  ASSERT_EQ(ads().requests.size(), 1u);
  EXPECT_EQ(ads().requests[0].kind, "interstitial");
  EXPECT_EQ(AutoIntersititialManager::Instance().InterstitialShowCount, 1);
}

TEST_F(AdvertTest, StartUpSwitchesTheAdvertLayersOwnInterstitialsOff) {
  EXPECT_FALSE(AutoIntersititialManager::Instance().mIsActive);
}

TEST_F(AdvertTest, RemoteParametersAnswerTheBuiltInTableUntilFetched) {
  auto& sdk = PXNSDKManager::Instance();
  EXPECT_EQ(sdk.GetConfigStr("ShowLuckRotate", "1"), "0");
  EXPECT_EQ(sdk.GetConfigStr("NextLevelPay", ""), "70,300,450,600,600");
  EXPECT_EQ(sdk.GetConfigInt("inter_Time", 5), 60);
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
