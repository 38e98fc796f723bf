/*
 * Brings up a whole game scene in a simulated engine and checks how the scene controller moves the
 * camera, applies online parameters, counts timers down, fills the HUD, paces adverts and switches
 * music. A case prepares the saved record, services or configuration, calls StartGame, and then
 * moves time on with Run (seconds) or Steps (fixed steps) before it reads the state back. Nothing
 * advances between those calls, so set-up that the scene reads at its start has to come before
 * StartGame, or go into the callback passed to it. Many waits lie just before or just after a
 * deadline, which makes their exact lengths part of the check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "characters/JoysticksPanel.h"
#include "core/Matter.h"
#include "core/PopUpPanel.h"
#include "core/SceneWorld.h"
#include "core/ToastUI.h"
#include "core/bagItem.h"
#include "floor/StationsMap.h"
#include "game/CameraFit.h"
#include "meta/BoostOfferUI.h"
#include "meta/BoostPickups.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Camera.h"
#include "platform/services/Analytics.h"
#include "platform/services/Prefs.h"
#include "platform/services/RemoteConfig.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using K = AllGoodsKind;

// Adds shortcuts over the shared scene fixture for filling the avatar's hands, searching the
// recorded analytics and pressing buttons through real pointer input.
class GameManagerTest : public SceneWorld {
 protected:
  // Appends straight to the avatar's list, so no pick-up rule takes part. Goods already carried
  // stay in front, and the order given is the order the HUD sees.
  void Carry(std::initializer_list<K> kinds) {
    for (K k : kinds) player().takingGoods.push_back(pm::Handle<Goods>::From(MakeGoods(k)));
  }
  // The cast is unchecked: the analytics service installed for the run must be the in-memory sink,
  // or the events read here are undefined.
  pm::MemoryAnalyticsSink& analytics() { return static_cast<pm::MemoryAnalyticsSink&>(*pm::Services::Get().analytics); }
  // Searches everything recorded so far, so one earlier event with this name is enough. It tells
  // nothing about order or count.
  bool Logged(const std::string& event) {
    for (auto& e : analytics().events)
      if (e.event == event) return true;
    return false;
  }
  pm::Camera& cam() { return *gm().mainCam; }
  // A finger down and up on the middle of a HUD or panel button.
  void Press(pm::Node& button) {
    // The point is taken once, before the finger goes down, so a button that is still moving or
    // growing should settle first. The node must carry a RectTransform, as the pointer is used
    // without a check.
    pm::Vector2 at = button.GetComponent<pm::RectTransform>()->GetScreenCenter();
    engine->input().PushPointer(pm::PointerPhase::Down, at);
    // A frame passes between down and up so that the two phases are handled in separate updates.
    Run(1.0 / 60);
    engine->input().PushPointer(pm::PointerPhase::Up, at);
    Run(1.0 / 60);
  }
};

// ---------------------------------------------------------------- scene start and camera

TEST_F(GameManagerTest, TheSceneComesUpOnTheSavedMapWithTheAvatarAtItsSpawn) {
  // The callback changes the record before the scene is built, which is how the map index below
  // comes out as 2.
  StartGame([this] { user().NowLevel = 2; });
  EXPECT_EQ(map().mapIndex, 2);
  EXPECT_NEAR(pm::Vec::Distance(player().node()->position(), map().PlayerPos->position()), 0, 0.05f);
  // The angle read back is expected one full turn above the constant, hence the added 360.
  EXPECT_NEAR(player().node()->eulerAngles().y, 360 + GameManager::kSpawnYaw, 0.5f);
  const auto& level = game().matter->allMap[2];
  const BoostPickups& slots = *gm().boostPickups;
  EXPECT_EQ(slots.addCoinNum, level.addCoinNum);
  EXPECT_EQ(slots.doubleCoinNum, level.doubleCoinNum);
  EXPECT_EQ(slots.moreTakeNum, level.moreTakeNum);
  // A whole 30 … 59 s at set-up, counting down since.
  const double since = engine->time().fixedTime;
  // Adding the elapsed time back gives the starting value: a timer at 41.9 after 0.1 s started at
  // 42. The last check allows 0.03 for rounding built up over the steps.
  for (float t : {slots.addCoinTimer, slots.doubleCoinTimer, slots.moreTakeTimer}) {
    EXPECT_GE(t + since, 30 - 1e-3);
    EXPECT_LE(t + since, 59 + 1e-3);
    EXPECT_NEAR(t + since, std::round(t + since), 0.03);
  }
  EXPECT_TRUE(Logged("stage_start"));
}

TEST_F(GameManagerTest, TheMapAsksTheTutorialForItsHintsEveryFixedStepThroughTheController) {
  StartGame();
  auto* teach = engine->activeScene().CreateNode("Teach")->AddComponent<FakeTeachManager>();
  game().teachManager = pm::Handle<TeachManager>::From(teach);
  // Steps may already have run, so only the growth of the counter is compared: five steps, five
  // questions.
  int before = teach->buyable;
  Steps(5);
  EXPECT_EQ(teach->buyable - before, 5);
  EXPECT_EQ(teach->throws, 0);  // the throw check is the tutorial's own business
}

TEST_F(GameManagerTest, TheCameraGreetsTheAvatarThenZoomsOutAndTheTutorialIsAsked) {
  StartGame();
  auto* teach = engine->activeScene().CreateNode("Teach")->AddComponent<FakeTeachManager>();
  game().teachManager = pm::Handle<TeachManager>::From(teach);
  EXPECT_FLOAT_EQ(cam().orthographicSize, GameManager::kIntroSize);
  Run(0.2);
  EXPECT_EQ(player().ani->currentState(), "Hello");
  Run(2.9);  // ~3.2 s after the start
  EXPECT_EQ(teach->checks, 1);
  // A size strictly between the two ends shows that the zoom is under way and did not jump to its
  // final value.
  EXPECT_GT(cam().orthographicSize, GameManager::kIntroSize);
  EXPECT_LT(cam().orthographicSize, gm().PlaySize());
  EXPECT_FALSE(gm().teachNode->activeSelf());
  Run(1.1);  // the zoom-out ends ~4.2 s in; the camera turns back in 0.5 s
  EXPECT_FLOAT_EQ(cam().orthographicSize, gm().PlaySize());
  EXPECT_FALSE(gm().teachNode->activeSelf());
  // This brings the total to about 4.7 s: the hint waits for the camera to finish turning back,
  // not just for the zoom to end.
  Run(0.5);
  EXPECT_TRUE(gm().teachNode->activeSelf());
  EXPECT_EQ(teach->checks, 1);
  // Leaving the spawn hides the tutorial's hint.
  player().node()->SetPosition(map().PlayerPos->position() + pm::Vector3(4, 0, 0));
  Steps(2);
  EXPECT_FALSE(gm().teachNode->activeSelf());
}

// The movement hint goes once the player has walked, and does not come back
// on the next scene, nor in a new process on the same preferences.
TEST_F(GameManagerTest, OnceThePlayerHasWalkedTheMovementHintStaysAway) {
  StartGame();
  Run(4.8);
  ASSERT_TRUE(gm().teachNode->activeSelf());
  // Showing the hint is not enough to set the flag; walking away from the spawn is what sets it.
  EXPECT_FALSE(GameManager::MoveHintDone());
  player().node()->SetPosition(map().PlayerPos->position() + pm::Vector3(0, 0, -4));
  Steps(2);
  EXPECT_FALSE(gm().teachNode->activeSelf());
  EXPECT_TRUE(GameManager::MoveHintDone());
  // The flag lives in the preferences, not in the scene, which is why it outlasts the reload
  // below.
  EXPECT_EQ(pm::Services::Get().prefs->GetInt(GameManager::kMoveHintDone, 0), 1);
  engine->scenes().LoadSceneNow("Game");
  // Waits longer than the 4.8 s after which the hint was up the first time, so its absence means
  // it was held back and is not merely late.
  Run(5.0);
  EXPECT_FALSE(gm().teachNode->activeSelf()) << "the next map's introduction shows no hint";
}

TEST_F(GameManagerTest, TheUpgradeStepOfTheTutorialIsAskedEveryStepWhileTheCookersFirstUpgradeIsAffordable) {
  StartGame();
  Run(3.3);  // past the tutorial's start, which clears the slots
  int asked = 0;
  game().Teach_9_2_Call = [&] { ++asked; };
  int price = game().matter->bigDumpling_MachineConfig[0].upPay;
  // One coin short and then the exact price test both sides of the limit: having just enough
  // already counts as affordable.
  user().Coin = price - 1;
  Steps(3);
  EXPECT_EQ(asked, 0);
  user().Coin = price;
  Steps(3);
  // Three steps give three calls, so the question is repeated while the condition holds and not
  // just asked when it first becomes true.
  EXPECT_EQ(asked, 3);
}

TEST_F(GameManagerTest, TheCameraRigFollowsTheAvatarAThirdOfTheWayEachStep) {
  StartGame();
  pm::Node* rig = gm().CamNode.get();
  // Open floor, clear of the pads.
  pm::Vector3 to = player().node()->position() + pm::Vector3(0, 0, -5);
  player().node()->SetPosition(to);
  pm::Vector3 from = rig->position();
  double before = engine->time().fixedTime;
  Steps(1);
  // The number of fixed steps that really ran is worked out from the fixed clock, so the expected
  // position does not depend on Steps(1) being exactly one. Rounding removes floating-point noise
  // from the division.
  int steps = static_cast<int>(std::lround((engine->time().fixedTime - before) / pm::Time::kFixedStep));
  // Each step leaves a share of 1 - kFollow of the gap, so n steps leave that share to the power
  // n. With a follow share of a third, a gap of 5 is about 3.33 after one step and 2.22 after two.
  pm::Vector3 expect = to + (from - to) * std::pow(1 - GameManager::kFollow, static_cast<float>(steps));
  EXPECT_NEAR(pm::Vec::Distance(rig->position(), expect), 0, 0.05f);
  // After 40 more steps the remaining gap is far below the tolerance, so the rig has to be on the
  // avatar itself.
  Steps(40);
  EXPECT_NEAR(pm::Vec::Distance(rig->position(), player().node()->position()), 0, 0.05f);
}

// On an upright phone the camera shows a wide map's whole width wherever
// the avatar goes, keeps its far edge just under the HUD's top band and its
// near edge at the screen's foot; where the avatar stops, so does the camera.
TEST_F(GameManagerTest, OnAPhoneTheCameraShowsTheMapsWidthAndStopsAtItsEdges) {
  // The size is set before the scene starts so that the introduction already runs on an upright
  // screen.
  engine->input().SetScreenSize(390, 844);
  StartGame([this] { user().NowLevel = 3; });
  game().canDance = false;  // the dance sways the camera
  Run(4.5);                 // the introduction's zoom-out
  const pm::Node& root = *map().node();
  // Turns a floor point in the map's own coordinates into screen pixels, so the map's edges can be
  // compared with the screen's.
  auto screen = [&](float x, float z) {
    pm::Vector3 s = cam().WorldToScreenPoint(root.TransformPoint({x, 0, z}));
    return pm::Vector2(s.x, s.y);
  };
  // The y of the band's screen rectangle, used below as the highest line the floor has to reach.
  const float top = 844 - (844 - gm().topBand->GetComponent<pm::RectTransform>()->GetScreenRect().y);
  const pm::Vector3 lo = map().viewMin, hi = map().viewMax;
  struct Case {
    const char* where;
    float x, z;
    bool back, front;  // the box's far edge ends at the band, its near edge at the screen's foot
  } cases[] = {{"the back right corner", hi.x - 1, hi.z - 3, true, false},
               {"the front left corner", lo.x + 1, lo.z + 3, false, true},
               {"the middle", 0, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    player().node()->SetPosition(root.TransformPoint({c.x, 0, c.z}));
    Steps(30);  // well over half a second: long enough to be there and still
    // Both the near and the far edge are checked for width, with one pixel of slack around the 0
    // to 390 range.
    for (float z : {lo.z, hi.z}) {
      EXPECT_GE(screen(lo.x, z).x, -1.0f) << "the left side is in view";
      EXPECT_LE(screen(hi.x, z).x, 391.0f) << "the right side is in view";
    }
    // These two hold for every position: the floor has to fill the view from foot to band. The
    // exact comparisons after them apply only where the avatar is close enough to an edge for the
    // camera to be stopped there.
    EXPECT_GE(screen(0, hi.z).y, top - 1) << "the back reaches the band";
    EXPECT_LE(screen(0, lo.z).y, 1.0f) << "the front reaches the foot";
    if (c.back) EXPECT_NEAR(screen(0, hi.z).y, top, 1.0f) << "and goes no further";
    if (c.front) EXPECT_NEAR(screen(0, lo.z).y, 0, 1.0f) << "and goes no further";
    // The rig has come to rest exactly: it moves no more, not even by a fraction of a pixel.
    pm::Vector3 rest = gm().CamNode->position();
    // Position and version are compared without tolerance, so a follow that only creeps ever
    // closer to its target would fail here.
    uint32_t version = gm().CamNode->transformVersion();
    Steps(5);
    EXPECT_EQ(gm().CamNode->position(), rest);
    EXPECT_EQ(gm().CamNode->transformVersion(), version);
  }
  // Turned sideways the view keeps the world at the size it has upright.
  float upright = cam().orthographicSize;
  engine->input().SetScreenSize(844, 390);
  Steps(2);
  // An unchanged world scale would shrink the size with the screen height, 390 / 844 or about 0.46
  // of the upright value. The limit of 0.6 leaves room above that.
  EXPECT_LT(cam().orthographicSize, upright * 0.6f);
  // Orthographic size is half the visible height, hence the factor 2. kMaxUnits therefore sets a
  // lower bound on the size, however low the screen is.
  EXPECT_GE(cam().orthographicSize, 1080 / (2 * CameraFit::kMaxUnits) - 0.01f);
}

TEST_F(GameManagerTest, ACameraVisitHidesTheHudAndStopsFollowingUntilItIsBack) {
  StartGame();
  // The introduction moves the camera too, so it has to be over before a visit starts.
  Run(4.5);
  pm::Node* spot = engine->activeScene().CreateNode("Spot");
  spot->SetPosition(player().node()->position() + pm::Vector3(0, 0, 12));
  int done = 0;
  gm().LookSomeWhere(*spot, [&] { ++done; });
  EXPECT_FALSE(gm().AllUI->activeSelf());
  Run(2.1);
  EXPECT_NEAR(pm::Vec::Distance(gm().CamNode->position(), spot->position()), 0, 0.05f);
  EXPECT_FALSE(gm().lookPlayer);
  // 4.3 s into the visit the HUD is still hidden and the callback has not run. Both change by 4.6
  // s, which places the end of the return trip between the two.
  Run(2.2);
  EXPECT_FALSE(gm().AllUI->activeSelf());
  EXPECT_EQ(done, 0);
  Run(0.3);
  EXPECT_TRUE(gm().AllUI->activeSelf());
  EXPECT_TRUE(gm().lookPlayer);
  EXPECT_EQ(done, 1);
}

// ---------------------------------------------------------------- online parameters

TEST_F(GameManagerTest, BuiltInParametersApplyThreeSecondsIn) {
  StartGame();
  // Before the online step the button is off, so finding it on at 3 s shows that the step switched
  // it on.
  EXPECT_FALSE(gm().showDoubleBtn);
  EXPECT_FALSE(gm().DoubleCoinBtnNode->activeSelf());
  Run(3.0);
  EXPECT_TRUE(gm().showDoubleBtn);
  EXPECT_TRUE(gm().DoubleCoinBtnNode->activeSelf());
  EXPECT_FALSE(gm().MoreGameBtnNode->activeSelf());
  EXPECT_FALSE(gm().PayPalBtn->activeSelf());
  EXPECT_FALSE(gm().dollerNode->activeSelf());
  std::vector<int> prices;
  for (auto& m : game().matter->allMap) prices.push_back(m.needCoin);
  EXPECT_EQ(prices, (std::vector<int>{70, 300, 450, 600, 600}));
  EXPECT_FALSE(game().canAutoInsertAD);
  // Arming is counted from the online step: 3 s plus 90 s after the start.
  Run(90);
  EXPECT_TRUE(game().canAutoInsertAD) << "the first interstitial is armed inter_FirstTime seconds later";
}

// Without remote values the online step, 3 s in, sets the seven online dishes
// to the built-in "3,3,3,3,3,3,3", whatever the configuration says (other
// dishes keep theirs), and keeps the configuration's next-map prices.
TEST_F(GameManagerTest, WithoutRemoteValuesOnlineDishesAreWorthThreeAndNextMapPricesStand) {
  const K online[] = {K::KFC, K::Sushi, K::MilkTea, K::Sandwich, K::Beer, K::Juice, K::Noodles};
  // This is a copy, so the edits take effect only through Put, which must come before StartGame
  // because the scene reads the configuration as it loads.
  nlohmann::json config = *pm::Resources::LoadJson(Matter::kResource);
  // Seven differs from the built-in three, which makes it visible which dishes the online step
  // overwrites.
  for (auto& g : config["AllGoods"]) g["sellNum"] = 7;
  config["allMap"][1]["needCoin"] = 310;
  pm::Resources::Put(Matter::kResource, config);
  StartGame();
  Run(2.5);
  EXPECT_EQ(game().matter->CheckGood(K::Juice)->sellNum, 7) << "before the online step";
  Run(0.5);
  for (K dish : online) EXPECT_EQ(game().matter->CheckGood(dish)->sellNum, 3) << EnumName(dish);
  EXPECT_EQ(game().matter->CheckGood(K::bigDumpling)->sellNum, 7) << "not an online dish";
  std::vector<int> prices;
  for (auto& m : game().matter->allMap) prices.push_back(m.needCoin);
  EXPECT_EQ(prices, (std::vector<int>{70, 310, 450, 600, 600}));
}

TEST_F(GameManagerTest, RemoteParametersReplaceThePricesAndBadValuesAreIgnored) {
  // The service must be replaced before the scene starts, because the values are applied 3 s into
  // it.
  auto remote = std::make_unique<pm::StandInRemoteConfig>();
  // Two kinds of bad value are mixed with good ones: text where a number belongs, and a list with
  // one entry that is no number. The good ones must still take effect.
  remote->SetRemoteValues({{"NextLevelPay", "11,22,450,600,600"},
                           {"ShowMoreGame", 1},
                           {"ShowLuckRotate", 1},
                           {"EatSpeed", "fast"},
                           {"GoodsData", "4,x"}});
  pm::Services::Get().remoteConfig = std::move(remote);
  StartGame();
  int kfc = game().matter->CheckGood(K::KFC)->sellNum;
  // Capturing starts before the online step so that the errors it logs are caught.
  pm::LogCapture log;
  Run(3.0);
  std::vector<int> prices;
  for (auto& m : game().matter->allMap) prices.push_back(m.needCoin);
  EXPECT_EQ(prices, (std::vector<int>{11, 22, 450, 600, 600}));
  EXPECT_TRUE(gm().MoreGameBtnNode->activeSelf());
  EXPECT_TRUE(gm().PayPalBtn->activeSelf());
  EXPECT_FLOAT_EQ(game().NPCAniSpeed, 1);
  // The price is still the one read before the online step, so a list with one unreadable entry
  // does not change it.
  EXPECT_EQ(game().matter->CheckGood(K::KFC)->sellNum, kfc);
  EXPECT_TRUE(log.Contains("EatSpeed", pm::LogLevel::Error));
  EXPECT_TRUE(log.Contains("GoodsData", pm::LogLevel::Error));
}

// A malformed advert delay says the built-in value stays, and it does: the
// first interstitial is still armed 90 s in, the next ones 60 s apart.
TEST_F(GameManagerTest, MalformedAdvertDelaysFallBackToTheBuiltInOnes) {
  auto remote = std::make_unique<pm::StandInRemoteConfig>();
  remote->SetRemoteValues({{"inter_FirstTime", "soon"}, {"inter_Time", "often"}});
  pm::Services::Get().remoteConfig = std::move(remote);
  StartGame();
  pm::LogCapture log;
  Run(3.0);
  EXPECT_TRUE(log.Contains("inter_FirstTime", pm::LogLevel::Error));
  // Now 92.5 s in, half a second short of 3 + 90. The next second crosses that point.
  Run(89.5);
  EXPECT_FALSE(game().canAutoInsertAD);
  Run(1.0);
  ASSERT_TRUE(game().canAutoInsertAD) << "armed 90 s after the online step";
  // Sets the pacing state by hand so that the very next step uses up the armed interstitial and
  // has to read the malformed inter_Time.
  game().adTimer = 25;
  player().SetCanMove(true);
  Steps(1);
  EXPECT_TRUE(log.Contains("inter_Time", pm::LogLevel::Error));
  EXPECT_FLOAT_EQ(game().insertTimer, 60);
}

// ---------------------------------------------------------------- fixed step

TEST_F(GameManagerTest, TheRecordIsSavedAboutOnceASecond) {
  StartGame();
  user().Coin = 77;
  Run(1.1);
  // Reads the stored record and not the one in memory, which held 77 from the start.
  EXPECT_EQ((*store().Load(GameSet::kSaveKey))["Coin"], 77);
}

TEST_F(GameManagerTest, CashIsHeldBelowAHundredWhileTheHudRefreshes) {
  StartGame();
  // 150 is cut to 99 in the record itself and not only in the label.
  user().Money = 150;
  user().Coin = 42;
  Steps(1);
  EXPECT_EQ(user().Money, 99);
  EXPECT_EQ(gm().moneyNum->text, "$99");
  EXPECT_EQ(gm().coinNum->text, "42");
  // With the refresh switched off the limit is not applied either, so the 150 stays.
  gm().canUpdataMoney = false;
  user().Money = 150;
  Steps(1);
  EXPECT_EQ(user().Money, 150);
}

TEST_F(GameManagerTest, RunningBoostsShowTheirCountdowns) {
  StartGame();
  // The online step brings up the double-coin button; without this wait it would be hidden anyway
  // and the last check would prove nothing.
  Run(3.0);
  int64_t now = GameSet::NowSeconds();
  // 125 s is 2 min 5 s and shows as 02:05. 3725 s is 1 h 2 min 5 s, and the hours field appears
  // with it.
  user().doubleCoinTimer = now + 125;
  user().eatSpeedTimer = now + 3725;
  Steps(1);
  EXPECT_TRUE(gm().isDoubleCoin);
  EXPECT_TRUE(gm().isEatSpeed);
  EXPECT_FALSE(gm().isMoreTake);
  EXPECT_TRUE(gm().doubleCoinTimeShowNode->activeSelf());
  EXPECT_EQ(gm().doubleCoinTimeLab->text, "02:05");
  EXPECT_EQ(gm().eatSpeedTimeLab->text, "01:02:05");
  EXPECT_FALSE(gm().takeMoreTimeShowNode->activeSelf());
  EXPECT_FALSE(gm().DoubleCoinBtnNode->activeSelf()) << "no double-coin offer while it runs";
}

// The boosts' end times are Unix seconds: past 2038 they must not wrap, or
// every boost counts as running for good (and ended ones as never ending).
TEST_F(GameManagerTest, BoostsEndOnTimeAroundAndPast2038) {
  StartGame();
  Run(3.0);
  // The last second a signed 32-bit number can hold, a moment shortly after it, and one past the
  // unsigned range. Cut to 32 bits, the third would read as 5, and its end times would be just as
  // small.
  for (int64_t at : {int64_t{2147483647}, int64_t{2147483648} + 100, int64_t{4294967296} + 5}) {
    SCOPED_TRACE(at);
    clock().Set(at);
    user().doubleCoinTimer = at + 125;  // running
    user().moreTakeTimer = 0;           // never bought
    user().eatSpeedTimer = at - 1;      // ended a second ago
    user().dealSpeedTimer = at + 3725;  // running
    Steps(1);
    EXPECT_TRUE(gm().isDoubleCoin);
    EXPECT_FALSE(gm().isMoreTake);
    EXPECT_FALSE(gm().isEatSpeed);
    EXPECT_TRUE(gm().isDealSpeed);
    EXPECT_EQ(gm().doubleCoinTimeLab->text, "02:05");
    EXPECT_EQ(gm().dealSpeedTimeLab->text, "01:02:05");
    EXPECT_FALSE(gm().takeMoreTimeShowNode->activeSelf());
    EXPECT_FALSE(gm().eatSpeedTimeShowNode->activeSelf());
    // An end time equal to the current second counts as over: a boost runs only while its end lies
    // in the future.
    user().doubleCoinTimer = at;  // ends now
    Steps(1);
    EXPECT_FALSE(gm().isDoubleCoin);
    EXPECT_TRUE(gm().DoubleCoinBtnNode->activeSelf()) << "the offer is back once the boost ends";
  }
}

TEST_F(GameManagerTest, NoNetworkShowsTheSign) {
  StartGame();
  auto& net = static_cast<pm::FixedReachability&>(*pm::Services::Get().reachability);
  Steps(1);
  // The sign is off while the network is there, so its appearance below comes from the changed
  // value.
  EXPECT_FALSE(gm().netError->activeSelf());
  net.value = pm::NetworkReachability::NotReachable;
  Steps(1);
  EXPECT_TRUE(gm().netError->activeSelf());
}

TEST_F(GameManagerTest, OrdersOfTwoDesksMergeByDish) {
  // The map is swapped and its dishes priced before the scene is built, since the controller takes
  // its desks from the map it loads.
  StartGame([this] {
    UseMap(0, StationsMap(0));
    PriceStationsMap(*game().matter, 0);
  });
  // A party reduced to its order lines, which is all that merging looks at here.
  auto deal = [](std::vector<OrderData> lines) {
    auto d = std::make_shared<PartNPCData>();
    d->allOrder = std::move(lines);
    return d;
  };
  auto* vip = map().node()->Find("VIP")->GetComponent<FakeDesk>();
  // Desks have to be on show to count, so all three are switched on before they are given orders.
  for (const char* d : {"D0", "D1", "VIP"}) map().node()->Find(d)->SetActive(true);
  map().node()->Find("D0")->GetComponent<FakeDesk>()->nowDeal = deal({{K::KFC, 2}});
  map().node()->Find("D1")->GetComponent<FakeDesk>()->nowDeal = deal({{K::Juice, 1}, {K::KFC, 3}});
  vip->nowDeal = deal({{K::KFC, 4}});
  Steps(1);
  // The list the waiters read leaves the VIP guest out; what the desks want
  // counts every desk on show.
  ASSERT_EQ(gm().allOrder.size(), 2u);
  EXPECT_EQ(gm().allOrder[0].kind, K::KFC);
  // KFC is wanted by D0 (2) and D1 (3), which makes one line of 5. It comes first because D0 named
  // it first.
  EXPECT_EQ(gm().allOrder[0].num, 5);
  EXPECT_EQ(gm().allOrder[1].kind, K::Juice);
  EXPECT_EQ(gm().allOrder[1].num, 1);
  // With the VIP guest's 4 the total is 9, although the merged list above stays at 5.
  EXPECT_EQ(map().Wanted(K::KFC), 9);
  EXPECT_EQ(map().Wanted(K::Juice), 1);
  EXPECT_EQ(vip->Wants(K::KFC), 4);
  EXPECT_EQ(vip->Wants(K::Juice), 0);
  vip->node()->SetActive(false);
  // No step has run since the desk was hidden, so Wanted is worked out when asked and not kept
  // from the last step: 9 - 4 = 5.
  EXPECT_EQ(map().Wanted(K::KFC), 5) << "a desk not on show wants nothing";
  map().node()->Find("D0")->GetComponent<FakeDesk>()->nowDeal = nullptr;
  map().node()->Find("D1")->GetComponent<FakeDesk>()->nowDeal = nullptr;
  Steps(1);
  EXPECT_TRUE(gm().allOrder.empty());
  EXPECT_TRUE(map().desks[0]->Wanted().empty()) << "no party, nothing wanted";
}

TEST_F(GameManagerTest, AdFreePlayersStillSeeThePacingButNoInterstitial) {
  StartGame();
  user().isNoAD = true;
  game().canAutoInsertAD = true;
  game().adTimer = 25;
  player().SetCanMove(true);
  Steps(1);
  EXPECT_FALSE(game().canAutoInsertAD);
  EXPECT_FLOAT_EQ(game().insertTimer, 60);
  EXPECT_EQ(ads().Shows(pm::AdKind::Interstitial), 0u);
  // With no advert shown the timer keeps growing. In the case below, where one does play, it
  // starts again from zero.
  EXPECT_GT(game().adTimer, 25);
  // An avatar that cannot be steered keeps the flag, once it is armed again, from being used up
  // before it is checked.
  player().SetCanMove(false);
  Run(60.1);
  EXPECT_TRUE(game().canAutoInsertAD) << "re-armed once the countdown ran out";
  // 25 plus about 60 s gives 85, so the timer was not reset on the way.
  EXPECT_GT(game().adTimer, 80);
}

TEST_F(GameManagerTest, AnInterstitialNeedsTheAvatarSteeredAndReleasesTheJoystick) {
  StartGame();
  game().canAutoInsertAD = true;
  game().adTimer = 25;
  player().SetCanMove(false);
  // Everything else is ready, so only the unsteered avatar can be holding the advert back over
  // these steps.
  Steps(5);
  EXPECT_TRUE(game().canAutoInsertAD);
  player().SetCanMove(true);
  Steps(1);
  EXPECT_FALSE(game().canAutoInsertAD);
  EXPECT_LT(game().adTimer, 1);
  EXPECT_FALSE(player().canMove);
}

// ---------------------------------------------------------------- joystick and buttons

TEST_F(GameManagerTest, TheJoystickShowsUnderTheFingerUnlessSwitchedOff) {
  StartGame();
  // True only if every joystick image is enabled; a single disabled one makes it false.
  auto shown = [this] {
    for (auto& i : gm().touchNeedHide)
      if (!i->enabled()) return false;
    return true;
  };
  EXPECT_FALSE(shown());
  gm().DealTouchOn(true);
  EXPECT_TRUE(shown());
  EXPECT_TRUE(player().canMove);
  gm().DealTouchOn(false);
  EXPECT_FALSE(shown());
  EXPECT_FALSE(player().canMove);
  // The setting affects the images alone; the steering below works as before.
  user().setData->joy = false;
  gm().DealTouchOn(true);
  EXPECT_FALSE(shown());
  EXPECT_TRUE(player().canMove) << "the avatar still moves";
}

TEST_F(GameManagerTest, ADragOnTheScreenWalksTheAvatar) {
  StartGame();
  Run(4.5);
  pm::Vector3 from = player().node()->position();
  auto& in = engine->input();
  pm::Vector2 start(270, 300);
  in.PushPointer(pm::PointerPhase::Down, start);
  // Lets the touch begin before the first move arrives.
  Run(0.05);
  for (int i = 1; i <= 40; ++i) {
    // The finger climbs 4 pixels a frame for 20 frames and then stays near 80. The odd and even
    // term makes it alternate between 81 and 80, so move events keep bringing a changed position
    // while it is held.
    in.PushPointer(pm::PointerPhase::Move, start + pm::Vector2(0, 4.0f * std::min(i, 20) + (i % 2)));
    Run(1.0 / 60);
  }
  EXPECT_TRUE(player().canMove);
  in.PushPointer(pm::PointerPhase::Up, start + pm::Vector2(0, 80));
  Run(0.05);
  EXPECT_FALSE(player().canMove);
  pm::Vector3 moved = player().node()->position() - from;
  EXPECT_GT(glm::length(moved), 1.0f);
  // Up on the screen is into the picture: the camera's own heading.
  float heading = std::atan2(moved.x, moved.z) * pm::Mathf::Rad2Deg;
  EXPECT_NEAR(pm::Mathf::DeltaAngle(heading, Player::kViewYaw), 0, 15);
}

TEST_F(GameManagerTest, TheAddCoinButtonGivesFiveCoinsAtOnceWithNoAdvert) {
  StartGame();
  Run(1.0);
  // The count before the press doubles as the index of the first sound played after it. The ASSERT
  // below keeps that index in range.
  size_t sounds = pm::Audio::nullBackend()->played.count();
  pm::Node* button = gm().addCoinBtnNode.get();
  std::vector<pm::Text*> labels;
  button->GetComponentsInChildren(labels);
  for (pm::Text* t : labels) EXPECT_NE(t->text, "AD") << "no advert badge";
  Press(*button);
  ASSERT_GT(pm::Audio::nullBackend()->played.count(), sounds);
  EXPECT_EQ(pm::Audio::nullBackend()->played.at(sounds)->clip, "BtnAudio");
  EXPECT_EQ(user().Coin, 5);
  EXPECT_EQ(ads().onScreen(), nullptr);
  Press(*button);  // nothing in the way of the next press
  EXPECT_EQ(user().Coin, 10);
  // Waits as long as a rewarded advert would take, to show that no second payment arrives late.
  Run(ads().watchSeconds + ads().rewardShownSeconds + 0.1);
  EXPECT_EQ(user().Coin, 10);
  EXPECT_EQ(ads().Shows(pm::AdKind::Rewarded), 0u);
  EXPECT_FALSE(Logged("ad_button_show")) << "no advert button was shown";
}

// The Coins x2 offer, its free acceptance used up: its advert button pays
// the boost for a rewarded advert watched to the end, and nothing for one
// skipped.
TEST_F(GameManagerTest, TheCoinsTwoOfferPaysForARewardedAdvertWatchedToTheEnd) {
  StartGame();
  Run(3.2);  // the online parameters bring the Coins x2 button
  // With the free acceptance still available the offer would not have to go through an advert.
  user().canFreeDoubleCoin = false;
  Press(*gm().DoubleCoinBtnNode);
  // A cast to a reference throws if the panel is of another type, so a wrong set-up fails here and
  // not at a later member access.
  auto& offer = dynamic_cast<BoostOfferUI&>(*gm().doubleCoinUI);
  ASSERT_TRUE(offer.isOpen());
  Run(0.5);  // it has grown to its size
  EXPECT_TRUE(Logged("ad_button_show")) << "the rewarded button is on screen";
  size_t sounds = pm::Audio::nullBackend()->played.count();
  Press(*offer.adNode);
  ASSERT_GT(pm::Audio::nullBackend()->played.count(), sounds);
  ASSERT_NE(ads().onScreen(), nullptr);
  EXPECT_EQ(ads().onScreen()->placement, "double_coin");
  EXPECT_EQ(user().doubleCoinTimer, 0) << "nothing before the advert has paid";
  // The total of two shows at the end also covers this press: one for the watched advert, one for
  // the skipped one, none for this.
  Press(*offer.adNode);  // the advert covers the screen: the button is out of reach
  Run(ads().watchSeconds + ads().rewardShownSeconds + 0.1);
  // Three minutes counted from the payment. The time is read just after the advert has ended,
  // hence the tolerance of a second.
  const int64_t end = GameSet::NowSeconds() + 180;
  EXPECT_NEAR(static_cast<double>(user().doubleCoinTimer), static_cast<double>(end), 1.0);
  EXPECT_FALSE(offer.isOpen());
  Run(1.0);
  // Opened by a direct call, because the HUD button is hidden while the boost runs.
  gm().ShowDoubleCoinUIClick();
  Run(0.5);
  Press(*offer.adNode);
  ASSERT_NE(ads().onScreen(), nullptr);
  ads().Close();  // skipped
  Run(1.0);
  // Still the end time of the first payment: the skipped advert neither extends nor clears the
  // running boost.
  EXPECT_NEAR(static_cast<double>(user().doubleCoinTimer), static_cast<double>(end), 1.0);
  EXPECT_TRUE(offer.isOpen()) << "nothing paid: the offer stays";
  EXPECT_EQ(ads().Shows(pm::AdKind::Rewarded), 2u);
}

TEST_F(GameManagerTest, PanelButtonsCloseTheOtherPanelsOpenTheirOwnAndAreCounted) {
  StartGame();
  // Builds a bare panel under the HUD. It has no background or content, since only its opening and
  // closing matter here.
  auto panel = [this](const char* name) {
    pm::Node* n = gm().AllUI->CreateChild(name);
    n->AddComponent<pm::RectTransform>();
    return n->AddComponent<PopUpPanel>();
  };
  PopUpPanel* store = panel("Store");
  PopUpPanel* skins = panel("Skins");
  gm().storeUI = pm::Handle<PopUpPanel>::From(store);
  gm().skinUI = pm::Handle<PopUpPanel>::From(skins);
  gm().ShowSkinUIClick();
  EXPECT_TRUE(skins->node()->activeSelf());
  gm().ShowStoreUIClick();
  EXPECT_FALSE(skins->node()->activeSelf());
  EXPECT_TRUE(store->node()->activeSelf());
  EXPECT_TRUE(Logged("click_skin"));
  EXPECT_TRUE(Logged("click_store"));
  gm().ShowSettingUIClick();  // no settings panel in this scene: only counted
  EXPECT_TRUE(Logged("click_setting"));
  // The other panels are closed even though the pressed button has none of its own to open.
  EXPECT_FALSE(store->node()->activeSelf());
}

TEST_F(GameManagerTest, OtherGamesAreRememberedAndOpened) {
  StartGame();
  // The badge has to be visible unless the button that carries it is hidden.
  EXPECT_TRUE(gm().redNode->activeInHierarchy() || !gm().MoreGameBtnNode->activeSelf());
  gm().OpenMoreGame();
  EXPECT_TRUE(user().isOpenMoreGame);
  // No step has run since the call, so the record was written at once and not by the periodic
  // save.
  EXPECT_EQ((*store().Load(GameSet::kSaveKey))["isOpenMoreGame"], true);
  auto& links = static_cast<pm::RecordingExternalLinks&>(*pm::Services::Get().externalLinks);
  ASSERT_EQ(links.opened.size(), 1u);
  EXPECT_EQ(links.opened[0], (*pm::Resources::LoadJson("config/Publisher"))["moreGamesURL"]);
  Steps(1);
  EXPECT_FALSE(gm().redNode->activeSelf());
}

// ---------------------------------------------------------------- HUD building blocks

TEST_F(GameManagerTest, TheBagShowsEachCarriedKindOnceInFirstCarriedOrder) {
  StartGame();
  Carry({K::KFC, K::Juice, K::KFC, K::KFC, K::Juice});
  Steps(1);
  ASSERT_EQ(gm().allBagItem.size(), 2u);
  // Looks the entry up at each call, so it stays valid if the list has grown in between.
  auto entry = [this](size_t i) { return gm().allBagItem[i].get(); };
  EXPECT_TRUE(entry(0)->node()->activeSelf());
  EXPECT_EQ(entry(0)->headIma->sprite, "icon:KFC");
  EXPECT_EQ(entry(0)->numLab->text, "3");
  EXPECT_EQ(entry(1)->headIma->sprite, "icon:Juice");
  EXPECT_EQ(entry(1)->numLab->text, "2");
  // The nodes are destroyed while the list can still reach them; clearing it first would leave the
  // goods in the scene.
  for (auto& g : player().takingGoods) pm::Destroy(g->node());
  player().takingGoods.clear();
  Steps(1);
  EXPECT_FALSE(entry(0)->node()->activeSelf());
  EXPECT_FALSE(entry(1)->node()->activeSelf());
  // Entries are kept and reused.
  Carry({K::Juice});
  Steps(1);
  // Juice was in the second entry before and now takes the first, so entries are filled by
  // position and not tied to a kind.
  EXPECT_EQ(gm().allBagItem.size(), 2u);
  EXPECT_TRUE(entry(0)->node()->activeSelf());
  EXPECT_EQ(entry(0)->headIma->sprite, "icon:Juice");
  EXPECT_FALSE(entry(1)->node()->activeSelf());
}

TEST_F(GameManagerTest, ToastsLiveThreeSecondsEach) {
  StartGame();
  pm::Node* toasts = gm().toastUINode.get();
  gm().ShowToast("first");
  EXPECT_EQ(pm::Audio::nullBackend()->played.back()->clip, "ToastAudio");
  Run(1.0);
  gm().ShowToast("second");
  Run(0.1);
  ASSERT_EQ(toasts->childCount(), 2u);
  EXPECT_EQ(toasts->GetChild(0)->GetComponent<ToastUI>()->tips->text, "first");
  // 3.1 s after the first toast but only 2.1 s after the second, so just one has run out. A
  // further second ends the other.
  Run(2.0);
  ASSERT_EQ(toasts->childCount(), 1u);
  EXPECT_EQ(toasts->GetChild(0)->GetComponent<ToastUI>()->tips->text, "second");
  Run(1.0);
  EXPECT_EQ(toasts->childCount(), 0u);
}

TEST_F(GameManagerTest, FlyingIconsEachTakeASecondAndTheLastOneEndsTheFlight) {
  StartGame();
  // Five icons end at 1.4 s: one second of flight plus four gaps of 0.1 s between launches. A
  // single icon has no gap. For zero or a negative number neither callback runs.
  struct Case {
    int n;
    int every, last;
    double endsAt;
  } cases[] = {{5, 5, 1, 1.4}, {1, 1, 1, 1.0}, {0, 0, 0, 0}, {-2, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    int every = 0, last = 0;
    double start = engine->time().time, endedAt = -1;
    gm().FlyObj(
        game().matter->Fly_Money, pm::Vector3(0.0f), pm::Vector3(300, 900, 0), c.n, [&] { ++every; },
        [&] {
          ++last;
          endedAt = engine->time().time - start;
          EXPECT_EQ(every, c.n) << "the final action comes after the last icon";
        });
    // Longer than the slowest flight, so every icon of this case is gone before the next one
    // starts counting.
    Run(2.0);
    EXPECT_EQ(every, c.every);
    EXPECT_EQ(last, c.last);
    if (c.last) EXPECT_NEAR(endedAt, c.endsAt, 0.05);
    EXPECT_EQ(gm().FlyNodeUI->childCount(), 0u);
  }
}

TEST_F(GameManagerTest, PanelsPopOpenAndShrinkAwayWhenClosed) {
  StartGame();
  pm::Node* n = gm().AllUI->CreateChild("Panel");
  n->AddComponent<pm::RectTransform>();
  pm::Node* bgNode = n->CreateChild("Bg");
  bgNode->AddComponent<pm::RectTransform>();
  auto* bg = bgNode->AddComponent<pm::CanvasGroup>();
  pm::Node* content = n->CreateChild("Content");
  content->AddComponent<pm::RectTransform>();
  auto* panel = n->AddComponent<PopUpPanel>();
  panel->bg = pm::Handle<pm::CanvasGroup>::From(bg);
  panel->allUI = content->handle();
  // Starts hidden, so ShowUI has to switch the node on itself.
  n->SetActive(false);
  panel->ShowUI();
  EXPECT_TRUE(n->activeSelf());
  // The fade starts from fully transparent within the call, before time has moved.
  EXPECT_EQ(bg->alpha, 0);
  Run(0.2);
  EXPECT_NEAR(bg->alpha, 1, 0.02);
  // At 0.2 s the content is at its overshoot size; by 0.32 s it has settled back to 1.
  EXPECT_NEAR(content->localScale().x, PopUpPanel::kPopScale, 0.02);
  Run(0.12);
  EXPECT_NEAR(content->localScale().x, 1, 1e-3);
  panel->CloseMe();
  EXPECT_EQ(pm::Audio::nullBackend()->played.back()->clip, "BtnAudio");
  Run(0.1);
  // The node must stay active while it shrinks, or the closing animation would not be seen. It is
  // switched off between 0.1 and 0.22 s.
  EXPECT_TRUE(n->activeSelf());
  Run(0.12);
  EXPECT_FALSE(n->activeSelf());
  EXPECT_NEAR(bg->alpha, 0, 0.02);
}

// ---------------------------------------------------------------- music

TEST_F(GameManagerTest, DanceMusicFadesInAndOutAndMusicOffLeavesTheSourceAlone) {
  StartGame();
  pm::AudioSource* music = gm().bgm.get();
  ASSERT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip, game().matter->BGM.clip);
  gm().SetBGM(true);
  // The old music fades out first, the clip changes about a second in, and the new one fades in
  // over the next second. The three waits fall inside those phases.
  Run(0.5);
  EXPECT_LT(music->volume(), 1);
  Run(0.6);
  EXPECT_EQ(music->clip, game().matter->allDanceBGM[0].clip);
  Run(1.0);
  EXPECT_FLOAT_EQ(music->volume(), 1);
  EXPECT_TRUE(music->isPlaying());

  user().setData->music = false;
  auto clip = music->clip;
  gm().SetBGM(false);
  // Longer than a complete change of music takes, so an unchanged clip and volume mean that none
  // was started.
  Run(2.2);
  EXPECT_EQ(music->clip, clip);
  EXPECT_FLOAT_EQ(music->volume(), 1);
  // Switching the setting off does not silence the source by itself; this call applies the setting
  // and stops it.
  gm().SetBGMState();
  EXPECT_FALSE(music->isPlaying());
}

}  // namespace
