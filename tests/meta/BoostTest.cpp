#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/BoostTime.h"
#include "core/PopUpPanel.h"
#include "core/SceneWorld.h"
#include "core/ToastUI.h"
#include "meta/BoostOfferUI.h"
#include "meta/BoostPickups.h"
#include "meta/MoreTakeUI.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/services/SaveStore.h"
#include "platform/services/StandInAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

using PickupSlot = BoostPickups::Slot;

// The real game scene and its real panels, pick-ups and spots.
class BoostTest : public SceneWorld {
 protected:
  BoostPickups& slots() { return *gm().boostPickups; }
  int64_t now() { return GameSet::NowSeconds(); }
  BoostOfferUI& panel(pm::Handle<PopUpPanel>& h) { return *dynamic_cast<BoostOfferUI*>(h.get()); }
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (const auto& t : gm().toastUINode->children())
      if (auto* toast = t->GetComponent<ToastUI>()) out.push_back(toast->tips->text);
    return out;
  }
  std::string Term(const char* t) { return pm::Services::Get().localization->Get(t); }
  nlohmann::json Saved() { return *store().Load(GameSet::kSaveKey); }
  // The third map: every slot places pick-ups there.
  void StartThirdMap() {
    StartGame([this] { user().NowLevel = 2; });
  }
  // Long enough for a test advert to play, pay and close by itself.
  double AdvertSeconds() { return ads().watchSeconds + ads().rewardShownSeconds + 0.2; }
  // Lets a slot's wait run out on the next step.
  void Due(float& timer) { timer = 0; }
};

// ---------------------------------------------------------------- the boost clock

TEST_F(BoostTest, AGrantRunsFromNowOrExtendsWhatIsLeft) {
  struct Case {
    const char* what;
    int64_t end;  // before the grant, from now
    int64_t after;
  } cases[] = {{"never granted", 0, 180},
               {"ended long ago", -5000, 180},
               {"ended a second ago", -1, 180},
               {"ends now", 0, 180},
               {"runs 80 s more", 80, 260}};
  StartGame();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    user().doubleCoinTimer = std::string(c.what) == "never granted" ? 0 : now() + c.end;
    BoostTime::Extend(user(), user().doubleCoinTimer, now());
    EXPECT_EQ(user().doubleCoinTimer - now(), c.after);
  }
}

// Accepted at t and again at t + 100: it ends at t + 360.
TEST_F(BoostTest, AcceptingTwiceStacksTheTime) {
  StartGame();
  const int64_t t = now();
  panel(gm().doubleCoinUI).FreeBtnClick();  // free the first time
  EXPECT_EQ(user().doubleCoinTimer, t + 180);
  clock().Shift(100);
  BoostOfferUI::Grant(panel(gm().doubleCoinUI).offer());
  EXPECT_EQ(user().doubleCoinTimer, t + 360);
  EXPECT_EQ(Saved()["doubleCoinTimer"], t + 360) << "saved with the grant";
  Steps(1);
  EXPECT_TRUE(gm().isDoubleCoin);
  EXPECT_EQ(gm().doubleCoinTimeLab->text, "04:20");
}

TEST_F(BoostTest, ABoostThatEndedWhileTheGameWasClosedIsOver) {
  StartGame();
  BoostOfferUI::Grant(panel(gm().eatSpeedUI).offer());
  Steps(1);
  EXPECT_TRUE(gm().isEatSpeed);
  // Closed for ten minutes.
  pm::ProcessState::Reset();
  clock().Shift(600);
  StartGame();
  Steps(1);
  EXPECT_FALSE(gm().isEatSpeed);
  EXPECT_FALSE(gm().eatSpeedTimeShowNode->activeSelf());
  // Closed for a minute only: two left.
  BoostOfferUI::Grant(panel(gm().eatSpeedUI).offer());
  pm::ProcessState::Reset();
  clock().Shift(60);
  StartGame();
  Steps(1);
  EXPECT_TRUE(gm().isEatSpeed);
  EXPECT_EQ(gm().eatSpeedTimeLab->text, "02:00");
}

// A clock set back gives no boost time: what was left stays left, an ended
// boost stays ended, whether the game ran or was closed meanwhile.
TEST_F(BoostTest, AClockSetBackNeverExtendsABoost) {
  StartGame();
  Steps(1);
  BoostOfferUI::Grant(panel(gm().doubleCoinUI).offer());  // 180 s
  user().moreTakeTimer = now() - 10;                      // ended 10 s ago
  Steps(1);
  clock().Shift(-3600);
  Steps(1);
  EXPECT_EQ(user().doubleCoinTimer - now(), 180);
  EXPECT_FALSE(gm().isMoreTake) << "an ended boost does not come back";
  EXPECT_EQ(gm().doubleCoinTimeLab->text, "03:00");
  // Back and forth again: no time gained either way.
  clock().Shift(3600);
  Steps(1);
  EXPECT_FALSE(gm().isDoubleCoin) << "a clock set forwards ends it early";
  // Closed, and the clock set back meanwhile.
  BoostOfferUI::Grant(panel(gm().dealSpeedUI).offer());
  Run(1.0);
  const int64_t left = user().dealSpeedTimer - now();
  pm::ProcessState::Reset();
  clock().Shift(-86400);
  StartGame();
  Steps(1);
  EXPECT_NEAR(static_cast<double>(user().dealSpeedTimer - now()), static_cast<double>(left), 1.0);
}

// Unix seconds past 2038 in 64 bits: a grant at a 2039 clock runs 180 s.
TEST_F(BoostTest, BoostsRunTheirTimeOnA2039Clock) {
  clock().Set(2200000000);
  StartGame();
  panel(gm().moreTakeUI).FreeBtnClick();
  EXPECT_EQ(user().moreTakeTimer, 2200000000 + 180);
  Steps(1);
  EXPECT_TRUE(gm().isMoreTake);
  clock().Shift(181);
  Steps(1);
  EXPECT_FALSE(gm().isMoreTake);
  EXPECT_EQ(Saved()["moreTakeTimer"].get<int64_t>(), user().moreTakeTimer);
}

// ---------------------------------------------------------------- the offers

// Each offer's first acceptance is free, once per saved game; the advert
// button takes the free one's place for good.
TEST_F(BoostTest, EachOfferIsFreeOnce) {
  StartGame();
  struct Case {
    void (GameManager::*open)();
    pm::Handle<PopUpPanel> GameManager::*panel;
    int64_t UserData::*end;  // null: the coin gift
  } cases[] = {{&GameManager::ShowAddCoinUIClick, &GameManager::addCoinUI, nullptr},
               {&GameManager::ShowDoubleCoinUIClick, &GameManager::doubleCoinUI, &UserData::doubleCoinTimer},
               {&GameManager::ShowMoreTakeUIClick, &GameManager::moreTakeUI, &UserData::moreTakeTimer},
               {&GameManager::ShowAddEatSpeedUIClick, &GameManager::eatSpeedUI, &UserData::eatSpeedTimer},
               {&GameManager::ShowAddDealSpeedUIClick, &GameManager::dealSpeedUI, &UserData::dealSpeedTimer}};
  for (const auto& c : cases) {
    BoostOfferUI& p = panel(gm().*c.panel);
    SCOPED_TRACE(p.TypeName());
    (gm().*c.open)();
    ASSERT_TRUE(p.isOpen());
    EXPECT_TRUE(p.freeNode->activeSelf());
    EXPECT_FALSE(p.adNode->activeSelf());
    const int coins = user().Coin;
    p.FreeBtnClick();
    EXPECT_FALSE(p.isOpen()) << "granted: the panel goes at once";
    if (c.end)
      EXPECT_EQ(user().*c.end, now() + 180);
    else
      EXPECT_EQ(user().Coin, coins + BoostOfferUI::kGiftCoins) << "credited at once";
    EXPECT_FALSE(user().*p.offer().freeFlag);
    EXPECT_EQ(Saved()["Coin"], user().Coin) << "saved with the grant";
    EXPECT_EQ(Saved()[p.offer().placement == std::string("free_coin") ? "canFreeAddCoin" : "Coin"],
              p.offer().placement == std::string("free_coin") ? nlohmann::json(false) : nlohmann::json(user().Coin));
    EXPECT_EQ(Toasts().back(), Term("FreeAD"));
    (gm().*c.open)();
    EXPECT_FALSE(p.freeNode->activeSelf()) << "free once per saved game";
    EXPECT_TRUE(p.adNode->activeSelf());
    const int64_t end = c.end ? user().*c.end : 0;
    p.FreeBtnClick();  // a stale press of a hidden button
    if (c.end) EXPECT_EQ(user().*c.end, end);
    gm().HideAllUI();
  }
  // A restart keeps it so.
  pm::ProcessState::Reset();
  StartGame();
  gm().ShowDoubleCoinUIClick();
  EXPECT_TRUE(panel(gm().doubleCoinUI).adNode->activeSelf());
}

TEST_F(BoostTest, TheAdvertButtonGrantsOnlyForAWatchedAdvert) {
  for (auto outcome : {pm::AdBehaviour::None, pm::AdBehaviour::Cancel, pm::AdBehaviour::Fail}) {
    SCOPED_TRACE(pm::AdBehaviourName(outcome));
    TearDown();
    SetUp();
    ads().behaviour = outcome;
    StartGame();
    Run(2.5);  // the advert layer loads ahead
    user().canFreeDoubleCoin = false;
    gm().ShowDoubleCoinUIClick();
    BoostOfferUI& p = panel(gm().doubleCoinUI);
    p.ADBtnClick();
    Run(AdvertSeconds());
    EXPECT_EQ(user().doubleCoinTimer, 0);
    EXPECT_TRUE(p.isOpen()) << "nothing granted: the panel stays";
  }
  TearDown();
  SetUp();
  StartGame();
  Run(2.5);
  user().canFreeDoubleCoin = false;
  gm().ShowDoubleCoinUIClick();
  BoostOfferUI& p = panel(gm().doubleCoinUI);
  p.ADBtnClick();
  Run(AdvertSeconds());
  EXPECT_EQ(user().doubleCoinTimer, now() + 180);
  EXPECT_FALSE(p.isOpen());
  EXPECT_EQ(Toasts().back(), Term("lookSuccess"));
  EXPECT_EQ(ads().Shows(pm::AdKind::Rewarded), 1u);
}

// A reward that comes after the panel closed, or after the scene changed,
// is granted once; it takes no pick-up of the new scene.
TEST_F(BoostTest, ALateAdvertRewardIsStillGranted) {
  StartThirdMap();
  Run(2.5);  // the advert layer loads ahead
  user().canFreeMoreTake = false;
  gm().ShowMoreTakeUIClick();
  panel(gm().moreTakeUI).ADBtnClick();
  panel(gm().moreTakeUI).CloseMe();
  Run(AdvertSeconds());
  EXPECT_EQ(user().moreTakeTimer, now() + 180);
  const int64_t first = user().moreTakeTimer;

  Run(2.5);  // the next advert loads
  gm().ShowMoreTakeUIClick();
  panel(gm().moreTakeUI).ADBtnClick();
  Run(0.2);
  engine->scenes().LoadSceneNow("Game");  // a new map comes up while the advert plays
  Run(0.1);
  EXPECT_EQ(user().moreTakeTimer, first);
  user().moreTakeTimer = 0;                     // ended, so the new scene's slot may place a pick-up
  player().node()->SetPosition({300, 0, 300});  // away from the spots
  Steps(1);
  slots().moreTakeTimer = 0;
  Steps(1);
  ASSERT_TRUE(slots().MoreTakeNode) << "a pick-up of the new scene";
  Run(AdvertSeconds());
  EXPECT_EQ(user().moreTakeTimer, now() + 180);
  EXPECT_TRUE(slots().MoreTakeNode) << "the late reward leaves the new scene's pick-up alone";
}

TEST_F(BoostTest, TheBiggerStackCostsTwentyFiveGems) {
  StartGame();
  gm().ShowMoreTakeUIClick();
  auto& more = static_cast<MoreTakeUI&>(panel(gm().moreTakeUI));
  EXPECT_TRUE(more.rockBuyNode->activeInHierarchy());
  user().Rock = 24;
  Steps(1);
  EXPECT_EQ(more.rockNum->text, "24");
  more.PayRockClick();
  EXPECT_EQ(user().Rock, 24);
  EXPECT_EQ(user().moreTakeTimer, 0);
  EXPECT_EQ(Toasts().back(), Term("NoRock"));
  EXPECT_TRUE(more.isOpen());
  user().Rock = 30;
  more.PayRockClick();
  EXPECT_EQ(user().Rock, 5);
  EXPECT_EQ(user().moreTakeTimer, now() + 180) << "the same 180 s as the advert";
  EXPECT_TRUE(user().canFreeMoreTake) << "gems leave the free acceptance for later";
  EXPECT_EQ(Saved()["Rock"], 5);
  EXPECT_FALSE(more.isOpen());
  EXPECT_EQ(Toasts().back(), Term("buySuccess"));
}

TEST_F(BoostTest, TheCoinsTwoButtonOpensItsOffer) {
  StartGame();
  Run(3.2);  // the online parameters bring the button
  ASSERT_TRUE(gm().DoubleCoinBtnNode->activeInHierarchy());
  gm().DoubleCoinBtnNode->GetComponent<pm::Button>()->onClick.Invoke();
  EXPECT_TRUE(panel(gm().doubleCoinUI).isOpen());
  panel(gm().doubleCoinUI).FreeBtnClick();
  Steps(1);
  EXPECT_FALSE(gm().DoubleCoinBtnNode->activeSelf()) << "no offer while it runs";
  EXPECT_TRUE(gm().doubleCoinTimeShowNode->activeSelf());
}

// An open panel takes the touches behind it: a drag where the joystick
// would start walks nobody; once it is closed the same drag walks the avatar.
TEST_F(BoostTest, AnOpenPanelKeepsTheJoystickFromTheFinger) {
  StartGame();
  Run(4.5);
  auto drag = [this] {
    auto& in = engine->input();
    pm::Vector2 start(270, 300);
    in.PushPointer(pm::PointerPhase::Down, start);
    Run(0.05);
    bool steered = false;
    for (int i = 1; i <= 30; ++i) {
      in.PushPointer(pm::PointerPhase::Move, start + pm::Vector2(0, 4.0f * std::min(i, 20) + (i % 2)));
      Run(1.0 / 60);
      steered = steered || player().canMove;
    }
    in.PushPointer(pm::PointerPhase::Up, start + pm::Vector2(0, 80));
    Run(0.05);
    return steered;
  };
  gm().ShowDoubleCoinUIClick();
  Run(0.4);
  EXPECT_FALSE(drag()) << "the panel's background took the finger";
  gm().HideAllUI();
  EXPECT_TRUE(drag());
}

// ---------------------------------------------------------------- pick-ups

// Touching a pick-up opens its offer and uses it up, taken or not: the slot
// waits 30 … 59 s for the next.
TEST_F(BoostTest, TouchingAPickupConsumesItEvenWhenTheOfferIsClosed) {
  StartThirdMap();
  Due(slots().addCoinTimer);
  Steps(1);
  // A handle, not a pointer: the pick-up's node is freed at the end of a frame.
  const pm::Handle<pm::Node> gift = slots().AddCoinNode;
  ASSERT_TRUE(gift.get());
  EXPECT_FALSE(slots().canAddCoin);
  const int left = slots().addCoinNum;
  gm().ShowAddCoinUIClick();  // what the avatar's trigger does
  EXPECT_FALSE(slots().AddCoinNode);
  EXPECT_TRUE(slots().canAddCoin);
  EXPECT_GE(slots().addCoinTimer, 30);
  EXPECT_LE(slots().addCoinTimer, 59);
  panel(gm().addCoinUI).CloseMe();
  Run(0.3);
  EXPECT_FALSE(panel(gm().addCoinUI).isOpen());
  EXPECT_EQ(user().Coin, 0) << "closed: nothing granted";
  EXPECT_EQ(slots().addCoinNum, left);
  Run(0.1);
  EXPECT_TRUE(!gift.get() || gift.get()->destroyPending());
}

TEST_F(BoostTest, TheAvatarWalkingIntoAPickupOpensItsPanel) {
  StartThirdMap();
  Due(slots().doubleCoinTimer);
  Steps(1);
  pm::Node* pickup = slots().DoubleCoinNode.get();
  ASSERT_TRUE(pickup);
  const std::string kind = BoostPickups::KindOf(*pickup);
  player().node()->SetPosition(pickup->position());
  Steps(3);
  auto open = gm().OpenPanels();
  ASSERT_EQ(open.size(), 1u);
  const std::string expect = kind == "doubleCoin" ? "DoubleCoinUI" : kind == "eatSpeed" ? "EatSpeedUI" : "DealSpeedUI";
  EXPECT_EQ(open[0]->TypeName(), expect);
  EXPECT_FALSE(slots().DoubleCoinNode);
  EXPECT_TRUE(slots().canDoubleCoin);
}

// Spots the slots' lists share hold one pick-up at a time.
TEST_F(BoostTest, OnePickupPerSpot) {
  StartThirdMap();
  ASSERT_GE(map().allCoinAddPos.size(), 2u);
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    pm::Random::InitState(seed);
    for (pm::Handle<pm::Node>* h : {&slots().AddCoinNode, &slots().DoubleCoinNode, &slots().MoreTakeNode})
      if (h->get()) slots().Consume(h == &slots().AddCoinNode ? PickupSlot::AddCoin : PickupSlot::DoubleCoin);
    map().allDoubleAddPos = {map().allCoinAddPos[0], map().allCoinAddPos[1]};
    slots().addCoinNum = slots().doubleCoinNum = 5;
    Due(slots().addCoinTimer);
    Due(slots().doubleCoinTimer);
    Steps(1);
    ASSERT_TRUE(slots().AddCoinNode && slots().DoubleCoinNode);
    EXPECT_GT(pm::Vec::Distance(slots().AddCoinNode->position(), slots().DoubleCoinNode->position()), 1.0f);
  }
  // One spot for both: the second waits, and keeps its count.
  slots().Consume(PickupSlot::DoubleCoin);
  map().allDoubleAddPos = {map().allCoinAddPos[0], map().allCoinAddPos[1]};
  for (auto& spot : map().allDoubleAddPos)
    if (pm::Vec::Distance(spot->position(), slots().AddCoinNode->position()) > 0.1f) spot = slots().AddCoinNode;
  const int count = slots().doubleCoinNum;
  Due(slots().doubleCoinTimer);
  Steps(1);
  EXPECT_FALSE(slots().DoubleCoinNode);
  EXPECT_EQ(slots().doubleCoinNum, count);
  EXPECT_GE(slots().doubleCoinTimer, 29);
}

// The double-coin slot and the carry-more slot hold each other back; the
// fast eating and cooking boosts hold back neither.
TEST_F(BoostTest, TheDoubleCoinAndCarryMoreSlotsNeverShowTogether) {
  StartThirdMap();
  slots().doubleCoinNum = slots().moreTakeNum = 5;
  user().doubleCoinTimer = now() + 500;
  Steps(1);
  slots().moreTakeTimer = 10;
  Run(20);
  EXPECT_FLOAT_EQ(slots().moreTakeTimer, 10) << "its wait does not run while double coins runs";
  Due(slots().moreTakeTimer);
  Steps(2);
  EXPECT_FALSE(slots().MoreTakeNode);
  user().doubleCoinTimer = 0;
  Steps(2);
  ASSERT_TRUE(slots().MoreTakeNode);
  Due(slots().doubleCoinTimer);
  Steps(2);
  EXPECT_FALSE(slots().DoubleCoinNode) << "not while a carry-more pick-up lies there";
  slots().doubleCoinTimer = 5;
  slots().Consume(PickupSlot::MoreTake);
  user().moreTakeTimer = now() + 500;
  Steps(1);  // the flags follow the record at the end of each step
  Due(slots().doubleCoinTimer);
  Steps(2);
  EXPECT_FALSE(slots().DoubleCoinNode) << "not while carry more runs";
  user().moreTakeTimer = 0;
  user().eatSpeedTimer = user().dealSpeedTimer = now() + 500;
  Steps(2);
  EXPECT_TRUE(slots().DoubleCoinNode);
}

// On the second map nothing appears while its desk 1 is closed; then the
// free coin gift comes 3 s later, with its hint, before the other pick-ups.
TEST_F(BoostTest, TheSecondMapWaitsForItsSecondDeskThenGivesTheFreeGift) {
  StartGame([this] { user().NowLevel = 1; });
  auto* teach = engine->activeScene().CreateNode("Teach")->AddComponent<FakeTeachManager>();
  game().teachManager = pm::Handle<TeachManager>::From(teach);
  slots().doubleCoinNum = slots().moreTakeNum = 1;  // the shipped map places none but the gift
  Due(slots().addCoinTimer);
  Due(slots().doubleCoinTimer);
  Due(slots().moreTakeTimer);
  Run(10);
  EXPECT_TRUE(slots().Pickups().empty());
  user().allMapLevelData[1].desk[1] = true;
  Steps(1);
  EXPECT_FALSE(slots().canAddCoin);
  EXPECT_FALSE(slots().freeAddcoin);
  Run(2.9);
  EXPECT_FALSE(slots().AddCoinNode);
  Run(0.2);
  ASSERT_TRUE(slots().AddCoinNode);
  EXPECT_EQ(teach->freeCoins, 1);
  bool onASpot = false;
  for (auto& p : map().allCoinAddPos)
    onASpot = onASpot || pm::Vec::Distance(p->position(), slots().AddCoinNode->position()) < 1e-3f;
  EXPECT_TRUE(onASpot);
  EXPECT_TRUE(slots().DoubleCoinNode || slots().MoreTakeNode) << "the others run from the next step";
  // Taken for free: the next scene has no gift.
  panel(gm().addCoinUI).FreeBtnClick();
  engine->scenes().LoadSceneNow("Game");
  Run(5);
  EXPECT_TRUE(slots().freeAddcoin);
  EXPECT_FALSE(slots().AddCoinNode);
}

TEST_F(BoostTest, ASlotPlacesNoMoreThanTheMapAllows) {
  StartThirdMap();
  slots().addCoinNum = 2;
  for (int i = 0; i < 4; ++i) {
    Due(slots().addCoinTimer);
    Steps(1);
    slots().Consume(PickupSlot::AddCoin);
  }
  EXPECT_EQ(slots().addCoinNum, 0);
  Due(slots().addCoinTimer);
  Steps(1);
  EXPECT_FALSE(slots().AddCoinNode);
  EXPECT_FALSE(slots().canAddCoin);
}

}  // namespace
