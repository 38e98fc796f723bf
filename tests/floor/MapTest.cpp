/*
 * Runs a real Map inside a started SceneWorld game and checks what it shows, saves and charges.
 * The display tests use the station doubles of StationsMap: they write paid amounts into the save,
 * call SetAllUnlockState, and read back node activity, saved flags, teach callbacks and analytics
 * events. The avatar pad tests put the player on the upgrade pad and step the engine, so that
 * payments come from the game's own loop. The last tests follow the move to the next map through
 * its scene changes. Most checks depend on how much time has been run before them.
 */
#include <gtest/gtest.h>

#include "core/PadMarker.h"
#include "core/SceneWorld.h"
#include "core/TipsUI.h"
#include "floor/StationsMap.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Analytics.h"

namespace {

using nlohmann::json;

// ---------------------------------------------------------------- unlock display

class UnlockDisplayTest : public SceneWorld {
 protected:
  void SetUp() override {
    SceneWorld::SetUp();
    // The unlock sequence and the prices go in through the callback, after UseMap has put
    // StationsMap in as map 0, so that the first display already works from them.
    StartGame([this] {
      UseMap(0, StationsMap(0));
      auto& m = game().matter->allMap[0];
      // The sequence offers one pad at a time: desk 0, machine 0, then desk 1. Machine 1 is left
      // out of it, and the staff pads are offered without being listed.
      m.unlockConfig.config = {{UnlockKind::Desk, 0}, {UnlockKind::Machine, 0}, {UnlockKind::Desk, 1}};
      PriceStationsMap(*game().matter, 0);
      game().Teach_2_Call = [this] { ++machineCalls; };
      game().Teach_3_Call = [this] { ++deskCalls; };
    });
  }
  template <class T>
  T* At(const char* path) {
    // The result of Find is used unchecked, so a path has to name a node that StationsMap builds.
    return map().node()->Find(path)->GetComponent<T>();
  }
  bool Shown(const char* path) { return map().node()->Find(path)->activeSelf(); }
  MapLevelData& saved() { return user().allMapLevelData[0]; }
  // Collects the "teach" events in the order they were recorded. The cast is unchecked and relies
  // on the analytics service being the in-memory sink.
  std::vector<std::string> TeachEvents() {
    std::vector<std::string> out;
    for (auto& e : static_cast<pm::MemoryAnalyticsSink&>(*pm::Services::Get().analytics).events)
      if (e.event == "teach") out.push_back(e.params["event"]);
    return out;
  }
  int machineCalls = 0, deskCalls = 0;
};

// StationsMap builds D0 and D1 active and VIP inactive, so this passes only if the display has
// both hidden the unpaid desks and raised the VIP one.
TEST_F(UnlockDisplayTest, NothingPaidOffersOnlyTheFirstDeskAndRaisesTheVipDesk) {
  // The display runs two frames after the map starts.
  EXPECT_TRUE(Shown("D0Pad"));
  EXPECT_FALSE(Shown("D1Pad"));
  EXPECT_FALSE(Shown("D0"));
  EXPECT_FALSE(Shown("D1"));
  for (const char* hidden : {"M0Pad", "M1Pad", "M0", "M1"}) EXPECT_FALSE(Shown(hidden)) << hidden;
  for (const char* name : {"M0", "M1"}) {
    auto* m = At<Machine>(name);
    EXPECT_FALSE(m->TipNode->activeSelf()) << name;
    EXPECT_FALSE(m->allUI->activeSelf()) << name;
  }
  EXPECT_TRUE(Shown("W0Pad"));
  EXPECT_TRUE(Shown("S0Pad"));
  EXPECT_FALSE(Shown("W0/Tip"));
  EXPECT_FALSE(Shown("S0/UI"));
  EXPECT_TRUE(Shown("VIP"));
  EXPECT_TRUE(At<FakeDesk>("VIP")->eff->isPlaying());
  // Raising the VIP desk must not count as a desk unlock, neither in the callback nor in the save.
  EXPECT_EQ(deskCalls, 0);
  EXPECT_FALSE(saved().desk[0]);
}

TEST_F(UnlockDisplayTest, APaidDeskRisesOnceAndTheNextPadOfTheSequenceAppears) {
  // Only the paid amount is written. The saved desk flag, the callback and the event all have to
  // follow from the display call.
  saved().unlockData.allDeskUnlockPay[0] = 10;
  map().SetAllUnlockState();
  pm::Node* desk = map().node()->Find("D0");
  EXPECT_TRUE(desk->activeSelf());
  // The rise takes time: the desk starts at kRiseFrom, is still on its way after 0.5 s, and stands
  // at 0 after 1.05 s in total.
  EXPECT_FLOAT_EQ(desk->localPosition().y, Map::kRiseFrom);
  EXPECT_TRUE(saved().desk[0]);
  EXPECT_FALSE(Shown("D0Pad"));
  EXPECT_TRUE(Shown("M0Pad"));   // the machine comes next
  EXPECT_FALSE(Shown("D1Pad"));  // and the second desk only after it
  EXPECT_EQ(deskCalls, 1);
  EXPECT_EQ(TeachEvents(), std::vector<std::string>{"Build_Table_1"});
  Run(0.5);
  EXPECT_GT(desk->localPosition().y, Map::kRiseFrom);
  EXPECT_LT(desk->localPosition().y, 0);
  Run(0.55);
  EXPECT_NEAR(desk->localPosition().y, 0, 1e-4);

  // The payment is still in the save, so a second display sees the same paid desk and must not
  // announce it again.
  map().SetAllUnlockState();
  EXPECT_EQ(deskCalls, 1);
  EXPECT_EQ(TeachEvents().size(), 1u);
}

TEST_F(UnlockDisplayTest, APaidMachineAppearsWithItsLabelAndUpgradeMarker) {
  // Both payments are written before a single display, so the desk and the machine open in the
  // same call.
  saved().unlockData.allDeskUnlockPay[0] = 10;
  saved().unlockData.allMachineUnlockPay[0] = 10;
  map().SetAllUnlockState();
  auto* m0 = At<Machine>("M0");
  EXPECT_TRUE(Shown("M0"));
  EXPECT_TRUE(m0->eff->isPlaying());
  Run(0.5);
  // It pops once, from full size down to its resting size.
  EXPECT_NEAR(m0->meshNode->localScale().x, Machine::kMeshScale, 1e-4);
  // A repeated display must neither restart the pop nor call the machine callback again, which is
  // why machineCalls is still 1 below.
  map().SetAllUnlockState();
  EXPECT_NEAR(m0->meshNode->localScale().x, Machine::kMeshScale, 1e-4);
  EXPECT_EQ(machineCalls, 1);
  EXPECT_TRUE(m0->TipNode->activeSelf());
  EXPECT_TRUE(m0->allUI->activeSelf());
  EXPECT_FALSE(Shown("M0Pad"));
  EXPECT_TRUE(saved().machine1.isUnlock);
  // The first two entries of the sequence are paid, so the third, desk 1, is now offered.
  EXPECT_TRUE(Shown("D1Pad"));
  // Both opened in one display: machines come first.
  EXPECT_EQ(TeachEvents(), (std::vector<std::string>{"Build_Cooker", "Build_Table_1"}));
}

TEST_F(UnlockDisplayTest, StaffPadsFollowTheirOneSharedFlag) {
  // 20 is exactly the worker price set by PriceStationsMap. The waiter has the same price but its
  // own payment, so its pad has to stay.
  saved().unlockData.workerUnlockPay = 20;
  map().SetAllUnlockState();
  EXPECT_TRUE(saved().worker.isUnlock);
  EXPECT_FALSE(Shown("W0Pad"));
  EXPECT_TRUE(Shown("W0/Tip"));
  EXPECT_TRUE(Shown("W0/UI"));
  EXPECT_FALSE(saved().waiter.isUnlock);
  EXPECT_TRUE(Shown("S0Pad"));
}

TEST_F(UnlockDisplayTest, SceneStartSetsUpTheTruckMachinesAndFarms) {
  EXPECT_EQ(At<FakeTruck>("Truck")->setStates, 1);
  const auto& levels = game().matter->bigDumpling_MachineConfig;
  for (const char* name : {"M0", "M1"}) {
    auto* m = At<Machine>(name);
    EXPECT_FLOAT_EQ(m->config.goodsMax, levels[0].goodsMax) << name;
    // A machine starts with its timer already set, above 0 and at most one dealTime of the first
    // level.
    EXPECT_GT(m->timer, 0) << name;
    EXPECT_LE(m->timer, levels[0].dealTime) << name;
    EXPECT_EQ(m->headIma->sprite(), "icon:bigDumpling") << name;
    EXPECT_EQ(m->rawHeadIma->sprite(), "icon:wheat") << name;
  }
  // Comparing the whole list checks the order, Init before SetState, and that neither ran twice.
  EXPECT_EQ(At<FakeChickenFarm>("F0")->calls, (std::vector<std::string>{"Init", "SetState"}));
}

// Hiding works by moving nodes to a hidden height and clearing canShowTipsUI, not by deactivating
// them. The doubles record each call, so a list holding one false means exactly one request to
// hide.
TEST_F(UnlockDisplayTest, HidingThePadsReachesEveryStationButTheMachineAndDeskPads) {
  auto* m0 = At<Machine>("M0");
  gm().HideSome();
  EXPECT_FLOAT_EQ(m0->allUI->localPosition().y, Machine::kHiddenMarkerHeight);
  EXPECT_FALSE(m0->canShowTipsUI);
  EXPECT_EQ(At<FakeChickenFarm>("F0")->upUI, std::vector<bool>{false});
  EXPECT_EQ(At<FakeChickenFarm>("F0")->canGive, std::vector<bool>{false});
  EXPECT_EQ(At<FakeWorker>("W0")->upUI, std::vector<bool>{false});
  for (const char* pad : {"W0Pad", "S0Pad"}) {
    EXPECT_FLOAT_EQ(map().node()->Find(pad)->localPosition().y, Unlock::kHiddenHeight) << pad;
    EXPECT_FALSE(At<Unlock>(pad)->canShowTipsUI) << pad;
  }
  // These two pads keep the height 0 that PadNode gave them, and their labels stay allowed.
  for (const char* pad : {"M0Pad", "D0Pad"}) {
    EXPECT_FLOAT_EQ(map().node()->Find(pad)->localPosition().y, 0) << pad;
    EXPECT_TRUE(At<Unlock>(pad)->canShowTipsUI) << pad;
  }
  EXPECT_EQ(At<FakeWaiter>("S0")->upUI, std::vector<bool>{false});
  EXPECT_FALSE(map().canShow1);
  EXPECT_FLOAT_EQ(map().allUI->localPosition().y, Map::kHiddenMarkerHeight);
  gm().ShowSome();
  EXPECT_FLOAT_EQ(m0->allUI->localPosition().y, PadMarker::kShownHeight);
  EXPECT_TRUE(m0->canShowTipsUI);
  EXPECT_FLOAT_EQ(map().node()->Find("W0Pad")->localPosition().y, PadMarker::kShownHeight);
  EXPECT_TRUE(map().canShow3);
  EXPECT_FLOAT_EQ(map().allUINextLevel->localPosition().y, 0.1f);
}

// The test changes only the isNoAD flag and calls nothing on the map, so the seller has to
// disappear within one step of ordinary running. The volume is lowered first so that its return to
// 1 can be seen.
TEST_F(UnlockDisplayTest, TheSellerGoesOnceNoAdsIsBoughtAndGivesTheMusicBack) {
  pm::Node* seller = map().noADSeller->node();
  Steps(1);
  EXPECT_TRUE(seller->activeSelf());
  gm().bgm->SetVolume(0.2f);
  user().isNoAD = true;
  Steps(1);
  EXPECT_FALSE(seller->activeSelf());
  EXPECT_FLOAT_EQ(gm().bgm->volume(), 1);
}

TEST_F(UnlockDisplayTest, TheSellersDialogBuysNoAdsOrSaysNo) {
  auto* seller = static_cast<FakeSeller*>(map().noADSeller.get());
  Run(0.5);  // the store reports its products
  // Saying no closes the dialog and buys nothing. The second close is counted only after the
  // purchase started by YesClick has gone through.
  gm().NoClick();
  EXPECT_EQ(seller->closes, 1);
  gm().YesClick();
  EXPECT_TRUE(gm().loadNode->activeSelf()) << "the purchase overlay";
  Run(3);
  EXPECT_TRUE(user().isNoAD);
  EXPECT_EQ(seller->closes, 2);
  ASSERT_EQ(gm().toastUINode->childCount(), 1u);
  // The overlay outlasts the purchase, so it is checked again only after a further 2.1 s.
  Run(2.1);
  EXPECT_FALSE(gm().loadNode->activeSelf());
}

TEST_F(UnlockDisplayTest, TheWheelFollowsTheOnlineSwitch) {
  pm::Node* wheel = map().luckRotate->node();
  map().SetLuckRotateState(false);
  EXPECT_FALSE(wheel->activeSelf());
  map().SetLuckRotateState(true);
  EXPECT_TRUE(wheel->activeSelf());
  Run(3.0);  // the built-in parameters leave it off
  EXPECT_FALSE(wheel->activeSelf());
}

// ---------------------------------------------------------------- the avatar upgrade pad

class AvatarPadTest : public SceneWorld {
 protected:
  // Starts the game without a callback, so these tests play on the default map and not on
  // StationsMap.
  void SetUp() override {
    SceneWorld::SetUp();
    StartGame();
  }
  // Moves the avatar onto the pay collider, then runs two steps so that the trigger can notice it.
  void StandOnPad() {
    player().node()->SetPosition(map().payCollider->node()->position());
    Steps(2);
  }
  const auto& levels() { return game().matter->allPlayerConfig; }
};

TEST_F(AvatarPadTest, StandingStillOnThePadUpgradesPausesAndRestartsAtOneCoin) {
  // Enough for the first level and part of the second, not for both.
  int price = levels()[0].upPay;
  // With prices of 20 and 40, for example, this holds 40 coins: 20 finish the first level and the
  // other 20 cannot finish the second.
  int held = price + levels()[1].upPay / 2;
  user().Coin = held;
  StandOnPad();
  std::vector<std::pair<double, int>> coins;  // (time, coins) at every change
  double levelUpAt = -1;
  // Going one step at a time gives each payment the time of its own step. Coins spent during
  // StandOnPad are missing from this list, but the final sum counts them because it starts from
  // held.
  for (int i = 0; i < 50 * 6; ++i) {
    int before = user().Coin;
    Steps(1);
    if (user().Coin != before) coins.emplace_back(engine->time().time, before - user().Coin);
    // A payment made in this same step carries the same time, so the search below looks strictly
    // later to skip it.
    if (levelUpAt < 0 && user().PlayerData.level == 1) levelUpAt = engine->time().time;
  }
  ASSERT_GT(levelUpAt, 0) << "the avatar was never upgraded";
  EXPECT_EQ(player().config.takeMax, levels()[1].takeMax);
  // The first payment after the level-up comes about half a second later, one coin.
  auto next = std::find_if(coins.begin(), coins.end(), [&](auto& c) { return c.first > levelUpAt + 1e-6; });
  ASSERT_NE(next, coins.end());
  EXPECT_GE(next->first - levelUpAt, PayStep::kTriggerPause - 0.05);
  EXPECT_LE(next->first - levelUpAt, PayStep::kTriggerPause + 0.5);
  // The instalment grows with the number of steps paid, so a single coin here shows that the ramp
  // began again.
  EXPECT_EQ(next->second, 1);
  // Every coin is accounted for: spent on level 0 and paid into level 1.
  EXPECT_EQ(held - user().Coin, price + user().PlayerData.pay);
}

TEST_F(AvatarPadTest, NoPaymentWhileTheJoystickIsHeld) {
  user().Coin = 50;
  StandOnPad();
  // The two steps in StandOnPad ran before the joystick was held, so they too must have taken
  // nothing for 50 coins to remain.
  player().SetCanMove(true);
  Steps(100);
  EXPECT_EQ(user().Coin, 50);
  player().SetCanMove(false);
  Steps(50);
  EXPECT_LT(user().Coin, 50);
}

TEST_F(AvatarPadTest, TheHighestLevelShowsMaxAndTakesNothing) {
  // Levels count from 0 in the save but from 1 on the label: with five levels, index 4 reads "LV
  // 5".
  user().PlayerData.level = static_cast<int>(levels().size()) - 1;
  user().Coin = 100;
  StandOnPad();
  Steps(60);
  EXPECT_TRUE(map().isMax);
  EXPECT_TRUE(map().maxNode->activeSelf());
  EXPECT_FALSE(map().canUpNode->activeSelf());
  EXPECT_FALSE(map().addPowerNode->activeSelf());
  EXPECT_FALSE(map().addSpeedNode->activeSelf());
  EXPECT_FALSE(map().canUpAni->activeSelf());
  EXPECT_EQ(map().levelNumLab->text(), "LV " + std::to_string(levels().size()));
  EXPECT_EQ(map().tipsUINode1->node()->localScale().x, 0);
  EXPECT_EQ(user().Coin, 100);
  // Called directly, without the trigger, so the refusal has to come from the payment itself.
  map().Pay1();
  EXPECT_EQ(user().Coin, 100);
  EXPECT_EQ(map().playerUpPad.Left(), 0);
}

TEST_F(AvatarPadTest, TheNextLevelIconSaysPowerOrSpeed) {
  // Stops one short of the last level because the icon describes level + 1, while the price shown
  // belongs to the current level.
  for (int level = 0; level + 1 < static_cast<int>(levels().size()); ++level) {
    user().PlayerData.level = level;
    map().SetUIState();
    bool wheels = levels()[level + 1].haveWheel;
    EXPECT_EQ(map().addSpeedNode->activeSelf(), wheels) << level;
    EXPECT_EQ(map().addPowerNode->activeSelf(), !wheels) << level;
    EXPECT_EQ(map().payNumLab->text(), std::to_string(levels()[level].upPay)) << level;
  }
}

TEST_F(AvatarPadTest, LabelsShrinkWithDistanceAndHideWithTheMarkers) {
  const Matter& m = *game().matter;
  struct Case {
    float d, expect;
  } cases[] = {{0, 1},
               {m.tipMinDis - 0.01f, 1},
               {(m.tipMinDis + m.tipMaxDis) / 2, 0.5f},
               {m.tipMaxDis, 0},
               {m.tipMaxDis + 5, 0}};
  for (const auto& c : cases) EXPECT_NEAR(TipsUI::ScaleAt(c.d, m.tipMinDis, m.tipMaxDis), c.expect, 1e-4) << c.d;
  StandOnPad();
  Run(0.05);
  // The expected scale is worked out from the actual distance, so the check does not depend on
  // exactly where the avatar stands.
  EXPECT_FLOAT_EQ(
      map().tipsUINode1->node()->localScale().x,
      TipsUI::ShownScale(TipsUI::ScaleAt(pm::Vec::Distance(map().TipNode->position(), player().node()->position()),
                                         m.tipMinDis, m.tipMaxDis)));
  EXPECT_GT(map().tipsUINode1->node()->localScale().x, 0.5f);
  // The avatar has not moved, so the label shrinks to 0 because of the hiding alone.
  map().SetUpUIState(false);
  Run(0.05);
  EXPECT_EQ(map().tipsUINode1->node()->localScale().x, 0);
  EXPECT_FLOAT_EQ(map().allUI->localPosition().y, Map::kHiddenMarkerHeight);
}

// ---------------------------------------------------------------- the next-map pad

TEST_F(AvatarPadTest, PayingTheNextMapMovesOnWithNoCoins) {
  user().Coin = 500;
  // One coin short of the price, so a single call completes the payment and starts the transition.
  user().allMapLevelData[0].payNum = game().matter->allMap[0].needCoin - 1;
  map().PayNextLevel1();
  EXPECT_EQ(user().allMapLevelData[0].payNum, game().matter->allMap[0].needCoin);
  Steps(2);
  EXPECT_FALSE(map().allUINextLevel->activeSelf());
  EXPECT_FALSE(gm().AllUI->activeSelf());
  EXPECT_FALSE(gm().lookPlayer);
  // Camera to the door, door opens, zoom and fade: 1 + 0.5 + 3 s, then three frames.
  Run(4.0);
  EXPECT_EQ(engine->scenes().activeScene()->name(), "Game");
  // 4.7 s have now passed, just beyond the 4.5 s of the sequence, whereas the check at 4.0 s still
  // fell inside it.
  Run(0.7);
  EXPECT_EQ(engine->scenes().activeScene()->name(), "Load");
  EXPECT_EQ(user().NowLevel, 1);
  // 499 coins were left after the last payment; they are dropped, not carried to the next map.
  EXPECT_EQ(user().Coin, 0);
  EXPECT_EQ((*store().Load(GameSet::kSaveKey))["NowLevel"], 1);
  Run(1.2);
  // The manager is checked first because map() is used right after the scene change.
  ASSERT_NE(GameManager::Get(), nullptr);
  EXPECT_EQ(map().mapIndex, 1);
  EXPECT_EQ(user().Coin, 0);
}

// The price is already met before the first call, so twenty more calls stand for a pad that keeps
// asking while the move is under way.
TEST_F(AvatarPadTest, APaidUpNextMapPadTakesNoMoreCoinsDuringTheTransition) {
  user().Coin = 500;
  int price = game().matter->allMap[0].needCoin;
  user().allMapLevelData[0].payNum = price;
  for (int i = 0; i < 20; ++i) map().PayNextLevel1();
  EXPECT_EQ(user().Coin, 500);
  EXPECT_EQ(user().allMapLevelData[0].payNum, price);
}

// Kept apart from AvatarPadTest, whose SetUp has already started the game, because this test has
// to swap the map in while starting.
class LastMapTest : public SceneWorld {};

TEST_F(LastMapTest, TheLastMapHidesItsNextMapPadAndNeverMovesOn) {
  StartGame([this] {
    // The first map's layout, next-map pad included, as the last map.
    json last = *pm::Resources::LoadJson("maps/map0");
    // Components[0] is taken to be the Map component; its index has to agree with the slot given
    // to UseMap and with NowLevel.
    last["components"][0]["mapIndex"] = 4;
    UseMap(4, last);
    user().NowLevel = 4;
  });
  ASSERT_EQ(map().mapIndex, 4);
  EXPECT_FALSE(map().allNextLevelNode->activeSelf());
  user().allMapLevelData[4].payNum = 10000;
  player().node()->SetPosition(map().allNextLevelNode->position());
  // Longer than the 4.5 s a move takes, so a transition started by mistake would have left the
  // Game scene by now.
  Run(6);
  EXPECT_EQ(engine->scenes().activeScene()->name(), "Game");
  EXPECT_EQ(user().NowLevel, 4);
  EXPECT_EQ(map().tipsUINode3->node()->localScale().x, 0);
}

}  // namespace
