/*
 * Checks the helpers of GameSet: time text, shuffling, haptic pulses, clearing tutorial callbacks,
 * dealing wheel slots and skin offers, and overriding dish prices. Each test calls a helper on the
 * fixture's GameSet and then reads the result from the return value, the user data, the recording
 * haptics or the memory save store. Tests that need the game tables call SetGameConfig first and
 * then look entries up through matter. Random helpers are run repeatedly, so that a rule has to
 * hold over many draws and not just one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "GameWorld.h"
#include "platform/engine/Log.h"

namespace {

class HelpersTest : public GameWorld {};

TEST_F(HelpersTest, DealTime) {
  // The hour field appears only from 3600 seconds on: 3599 gives 59:59, while 3725 is 1 h, 2 min
  // and 5 s, so 01:02:05. Negative input reads as zero, and hours may grow past two digits.
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {{59, "00:59"}, {125, "02:05"},  {3600, "01:00:00"}, {3725, "01:02:05"},   {36000, "10:00:00"},
               {0, "00:00"},  {3599, "59:59"}, {-5, "00:00"},      {360000, "100:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(GameSet::DealTime(c.seconds), c.text) << c.seconds;
}

TEST_F(HelpersTest, ShuffleNeverPutsAnItemAtTheEndSoTheFirstEndsLast) {
  EXPECT_TRUE(GameSet::RandomSortList(std::vector<int>{}).empty());
  EXPECT_EQ(GameSet::RandomSortList(std::vector<int>{7}), std::vector<int>{7});
  const std::vector<int> items = {1, 2, 3, 4, 5};
  std::map<int, std::set<size_t>> seenAt;
  for (int run = 0; run < 400; ++run) {
    // With two items there is a single possible outcome: the first must end last, so they always
    // swap.
    EXPECT_EQ(GameSet::RandomSortList(std::vector<std::string>{"a", "b"}), (std::vector<std::string>{"b", "a"}));
    auto out = GameSet::RandomSortList(items);
    ASSERT_TRUE(std::is_permutation(out.begin(), out.end(), items.begin()));
    EXPECT_EQ(out.back(), 1);
    // Records the positions each value reached; the sets are compared exactly below, so there must
    // be enough runs for each of the 16 item and position pairs to turn up.
    for (size_t i = 0; i < out.size(); ++i) seenAt[out[i]].insert(i);
  }
  // Every other item lands anywhere before the end.
  for (int v : {2, 3, 4, 5}) EXPECT_EQ(seenAt[v], (std::set<size_t>{0, 1, 2, 3})) << v;
}

TEST_F(HelpersTest, ShakeGivesThePulseOfItsKindUnlessSwitchedOff) {
  game().userData.setData = SetData{};
  game().Shake(AllShake::btn);
  game().Shake(AllShake::lit);
  game().Shake(AllShake::tips);
  EXPECT_EQ(haptics().pulses, (std::vector<pm::HapticPulse>{pm::HapticPulse::LightImpact, pm::HapticPulse::Selection,
                                                            pm::HapticPulse::SoftImpact}));
  game().userData.setData->shake = false;
  game().Shake(AllShake::btn);
  // Still three pulses, so the fourth call added none.
  EXPECT_EQ(haptics().pulses.size(), 3u);
}

TEST_F(HelpersTest, CleanAllTeachCallClearsTheTwentyTwoSlotsButNotThePurchaseAction) {
  GameSet& g = game();
  std::vector<GameSet::Action*> slots = {
      &g.Teach_1_Call,        &g.Teach_2_Call,      &g.Teach_3_Call,       &g.Teach_5_Call,       &g.Teach_6_Call,
      &g.Teach_6_2_Call,      &g.Teach_7_Call,      &g.Teach_8_Call,       &g.Teach_8_2_Call,     &g.Teach_9_Call,
      &g.Teach_9_2_Call,      &g.Teach_10_Call,     &g.Teach_UpFarm,       &g.Teach_TakeOrange,   &g.Teach_PutOnOrange,
      &g.Teach_CheckenReady,  &g.Teach_TakeChicken, &g.Teach_PutOnChicken, &g.Teach_UnlockWorker, &g.Teach_UnlockWaiter,
      &g.Teach_UpgradePlayer, &g.Teach_TakeFreeCoin};
  ASSERT_EQ(slots.size(), 22u);
  // Each slot gets a non-empty callback first, otherwise the emptiness check after the cleanup
  // would pass without proving anything.
  for (auto* s : slots) *s = [] {};
  g.payCall["com.quillbrook.panmire.global.noad"] = [] {};
  g.CleanAllTeachCall();
  for (auto* s : slots) EXPECT_FALSE(*s);
  EXPECT_EQ(g.payCall.size(), 1u);
}

TEST_F(HelpersTest, WheelSlotsAreTwoCashPrizesAndFourOthers) {
  game().SetGameConfig();
  for (int run = 0; run < 20; ++run) {
    game().ResetLuckData();
    const auto& slots = game().userData.luckData.AllLuckIndex;
    ASSERT_EQ(slots.size(), 6u);
    // A set drops duplicates, so a size of 6 means that no prize is dealt twice.
    EXPECT_EQ(std::set<int>(slots.begin(), slots.end()).size(), 6u);
    int cash = 0;
    // The comparison adds 1 for a cash prize and 0 otherwise; at() throws if a slot holds an index
    // outside the prize table.
    for (int i : slots) cash += game().matter->allLuckPrice.at(i).kind == AllLuckKind::Money;
    EXPECT_EQ(cash, 2);
  }
  // Nothing here saves explicitly, so ResetLuckData itself must have written the last deal to the
  // store.
  EXPECT_EQ(store().raw()["GameData"]["luckData"]["AllLuckIndex"],
            nlohmann::json(game().userData.luckData.AllLuckIndex));
}

TEST_F(HelpersTest, SkinOfferIsOneAdvertSkinAndTwoGemSkinsNotOwned) {
  game().SetGameConfig();
  const Matter& m = *game().matter;
  for (int run = 0; run < 20; ++run) {
    game().ResetSellSkinData();
    const auto& offer = game().userData.sellData.allSkinID;
    ASSERT_EQ(offer.size(), 3u);
    EXPECT_EQ(m.CheckSkinData(offer[0])->kind, SkinKind::ad);
    EXPECT_EQ(m.CheckSkinData(offer[1])->kind, SkinKind::rock);
    EXPECT_EQ(m.CheckSkinData(offer[2])->kind, SkinKind::rock);
    for (const auto& id : offer) EXPECT_NE(id, "Skin_1");  // owned
  }
  // Exact equality works because the clock is fixed: the offer runs out 3600 seconds after kNow.
  EXPECT_EQ(game().userData.sellData.timer, kNow + 3600);
  // With every skin owned nothing is left to sell, and the offer must be empty rather than partly
  // filled.
  for (auto& s : game().userData.allSkin) s.isHave = true;
  game().ResetSellSkinData();
  EXPECT_TRUE(game().userData.sellData.allSkinID.empty());
}

TEST_F(HelpersTest, OnlineDishPricesSetSevenKindsByPosition) {
  game().SetGameConfig();
  Matter& m = *game().matter;
  auto price = [&m](AllGoodsKind k) { return m.CheckGood(k)->sellNum; };
  int dumpling = price(AllGoodsKind::bigDumpling);
  int juice = price(AllGoodsKind::Juice);
  // A list shorter than seven changes only the leading kinds; Juice, at the sixth position, keeps
  // its price.
  game().SetMatterGoodConfig({5, 6});
  EXPECT_EQ(price(AllGoodsKind::KFC), 5);
  EXPECT_EQ(price(AllGoodsKind::Sushi), 6);
  EXPECT_EQ(price(AllGoodsKind::Juice), juice);
  // The eighth value has no kind to go to and is ignored, which the unchanged bigDumpling price
  // confirms.
  game().SetMatterGoodConfig({1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(price(AllGoodsKind::MilkTea), 3);
  EXPECT_EQ(price(AllGoodsKind::Sandwich), 4);
  EXPECT_EQ(price(AllGoodsKind::Beer), 5);
  EXPECT_EQ(price(AllGoodsKind::Juice), 6);
  EXPECT_EQ(price(AllGoodsKind::Noodles), 7);
  EXPECT_EQ(price(AllGoodsKind::bigDumpling), dumpling);
}

TEST_F(HelpersTest, NowLanIsAlwaysEnglish) { EXPECT_EQ(game().nowLan(), Lan::En); }

}  // namespace
