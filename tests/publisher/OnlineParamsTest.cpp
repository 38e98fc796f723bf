/*
 * Follows an online parameter through its three sources: the built-in default, the value cached in
 * the preferences and the value from the remote service. A read takes the remote value once it has
 * arrived, and a change is then written to the cache and reported as an event named key_value.
 * Tests of the cache call InitSDK without running frames, so that they can read before the fetch
 * is done.
 */
#include "AdvertWorld.h"
#include "publisher/OrvoAnalyticsManager.h"
#include "publisher/OrvoInnerParams.h"
#include "publisher/StaticOnlineParams.h"

namespace {

class OnlineParamsTest : public AdvertWorld {
 protected:
  StaticOnlineParams& params() { return StaticOnlineParams::Instance(); }
};

TEST_F(OnlineParamsTest, EveryInnerAndGameParameterStartsAtItsBuiltInDefault) {
  Start();
  const auto& inner = OrvoInnerParams::OnlineParamDic();
  ASSERT_EQ(inner.size(), 13u);
  EXPECT_EQ(inner.front().first, "IV1_PreTimesN");
  EXPECT_EQ(inner.back().first, "Auto_Show_IV_Counts_OnlineParam");
  // The 13 inner parameters come first and the game's 8 after them, which puts the first game
  // parameter at index 13.
  ASSERT_EQ(params().onlineParamsList.size(), 13u + 8u);
  EXPECT_EQ(params().onlineParamsList[13].Key, "inter_FirstTime");
  EXPECT_EQ(params().GetOnlineInt("IV2_MinTimeL"), 15);
  EXPECT_FLOAT_EQ(params().GetOnlineFloat("IV1_MinTimeL"), 10.0f);
  EXPECT_EQ(params().GetOnlineInt("inter_Time"), 60);
  EXPECT_FALSE(params().GetOnlineBool("IsShowAuthView"));
  // An unknown key reads as empty text, or as 0 when a number is asked for.
  EXPECT_EQ(params().GetOnlineValue("NoSuchKey"), "");
  EXPECT_EQ(params().GetOnlineInt("NoSuchKey"), 0);
}

TEST_F(OnlineParamsTest, ARemoteValueIsReportedAndCachedWhenItChangesNotOnEveryRead) {
  Remote({{"IV1_MinTimeL", 20}, {"IsShowAuthView", 1}});
  Start();
  // Three reads give one report, because the first stores 20 as the known value and the next two
  // find no change.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(params().GetOnlineInt("IV1_MinTimeL"), 20);
  EXPECT_TRUE(params().GetOnlineBool("IsShowAuthView"));
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "IV1_MinTimeL_20"), 1);
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "IsShowAuthView_1"), 1);
  EXPECT_EQ(prefs().GetString("Orvo_IV1_MinTimeL"), "20");
  // A parameter the service answers with its default is nothing new.
  EXPECT_EQ(params().GetOnlineInt("IV1_PerM"), 1);
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "IV1_PerM_1"), 0);

  // The next run starts from the cached value, and the same remote value is still no news.
  ColdStart({{"IV1_MinTimeL", 20}});
  PXNSDKManager::Instance().InitSDK(nullptr);
  EXPECT_EQ(params().GetOnlineInt("IV1_MinTimeL"), 20) << "the cache answers before the fetch";
  Run(3);
  EXPECT_EQ(params().GetOnlineInt("IV1_MinTimeL"), 20);
  // The cold start keeps the preferences but gets a new event sink, so 0 means this run reported
  // nothing.
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "IV1_MinTimeL_20"), 0);
}

TEST_F(OnlineParamsTest, TheWholeListIsRefreshedFromTheRemoteValuesOnRequest) {
  Remote({{"IV2_PerM", 4}, {"LuckNum", 5}});
  Start();
  // Refreshes the list without any single read, for an inner parameter and a game one alike.
  params().parseGameOnlineConfig();
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "IV2_PerM_4"), 1);
  EXPECT_EQ(Count(OrvoAnalyticsManager::kUmeng, "LuckNum_5"), 1);
  EXPECT_EQ(prefs().GetString("Orvo_LuckNum"), "5");
}

TEST_F(OnlineParamsTest, CachedValuesThatAreNotNumbersReadAsZeroUntilTheServiceAnswers) {
  prefs().SetString("Orvo_IV1_PerM", "two");
  // "10s" reads as 0, not 10: text that merely begins with a number is not accepted.
  prefs().SetString("Orvo_IV1_MinTimeL", "10s");
  prefs().SetString("Orvo_IsShowAuthView", "yes");
  PXNSDKManager::Instance().InitSDK(nullptr);
  EXPECT_EQ(params().GetOnlineInt("IV1_PerM"), 0);
  EXPECT_EQ(params().GetOnlineFloat("IV1_MinTimeL"), 0.0f);
  EXPECT_FALSE(params().GetOnlineBool("IsShowAuthView"));
  Run(3);
  EXPECT_EQ(params().GetOnlineInt("IV1_PerM"), 1) << "the service's value takes their place";
  // The default of 1 is written over the bad text, so the next run does not read "two" again.
  EXPECT_EQ(prefs().GetString("Orvo_IV1_PerM"), "1");
}

}  // namespace
