#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/LuckPrice.h"
#include "core/PopUpPanel.h"
#include "core/SceneWorld.h"
#include "floor/LuckRotate.h"
#include "meta/LuckDraw.h"
#include "meta/LuckItem.h"
#include "meta/LuckWheel.h"
#include "meta/PayPalGiveMoneyTipsUI.h"
#include "meta/PayPalMainUI.h"
#include "meta/TakePriceUI.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Analytics.h"
#include "platform/services/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace {

using Kind = AllLuckKind;

LuckPrice Prize(Kind kind, const char* value, int pr) {
  LuckPrice p;
  p.kind = kind;
  p.value = value;
  p.pr = pr;
  return p;
}

// ---------------------------------------------------------------- the draw

TEST(LuckDrawTest, CashIsHeldBackAsTheBalanceNearsAHundred) {
  struct Case {
    int money;
    std::vector<const char*> allowed, barred;
  } cases[] = {{0, {"5", "10", "20", "30"}, {}},
               {69, {"5", "10", "20", "30"}, {}},
               {70, {"5", "10", "20"}, {"30"}},
               {79, {"5", "10", "20"}, {"30"}},
               {80, {"5", "10"}, {"20", "30"}},
               {90, {"5"}, {"10", "20", "30"}},
               {94, {"5", "1"}, {"10", "20", "30"}},
               {95, {"1", "2"}, {"5", "10", "20", "30"}},
               {98, {"1"}, {"5", "30"}},
               {99, {}, {"1", "5", "10", "20", "30"}},
               {150, {}, {"1", "5"}}};
  for (const auto& c : cases) {
    for (const char* v : c.allowed) EXPECT_TRUE(LuckDraw::CashAllowed(c.money, v)) << c.money << " $" << v;
    for (const char* v : c.barred) EXPECT_FALSE(LuckDraw::CashAllowed(c.money, v)) << c.money << " $" << v;
  }
}

// Over 10,000 seeded spins each slot wins as often as its weight says,
// within 2 % (the shipped prize table, no cash forced).
TEST(LuckDrawTest, SlotsWinByTheirWeights) {
  // A shipped table's shape: two cash prizes and four others, as the record holds them.
  std::vector<LuckPrice> prices = {Prize(Kind::Rock, "20", 20), Prize(Kind::Coin, "100", 25),
                                   Prize(Kind::Skin, "1", 6),   Prize(Kind::MoreTake, "180", 15),
                                   Prize(Kind::Money, "5", 12), Prize(Kind::Money, "10", 6)};
  std::vector<int> slots = {3, 0, 4, 2, 5, 1};
  const int total = 20 + 25 + 6 + 15 + 12 + 6;
  std::map<int, int> wins;
  pm::Random::InitState(20260101);
  const int spins = 10000;
  for (int i = 0; i < spins; ++i) {
    int luckFull = 100;  // never forced
    ++wins[LuckDraw::Choose(prices, slots, 0, true, luckFull, 3)];
  }
  EXPECT_EQ(wins.count(-1), 0u);
  for (int s = 0; s < 6; ++s) {
    double expected = static_cast<double>(prices[static_cast<size_t>(slots[static_cast<size_t>(s)])].pr) / total;
    EXPECT_NEAR(static_cast<double>(wins[s]) / spins, expected, 0.02) << "slot " << s;
  }
}

// Every LuckNum weighted spins that paid no cash, the best cash prize still
// allowed is forced; the first spin of a fresh save is one.
TEST(LuckDrawTest, TheBestAllowedCashIsForcedEveryLuckNumSpins) {
  // The cash prizes weigh nothing, so only the force pays them.
  std::vector<LuckPrice> prices = {Prize(Kind::Coin, "100", 10), Prize(Kind::Money, "5", 0),
                                   Prize(Kind::Rock, "20", 10),  Prize(Kind::Money, "30", 0),
                                   Prize(Kind::Coin, "300", 10), Prize(Kind::Rock, "50", 10)};
  std::vector<int> slots = {0, 1, 2, 3, 4, 5};
  int luckFull = 0;  // a fresh save
  std::vector<int> won;
  pm::Random::InitState(7);
  for (int i = 0; i < 9; ++i) won.push_back(LuckDraw::Choose(prices, slots, 10, true, luckFull, 3));
  const std::vector<bool> forced = {true, false, false, false, true, false, false, false, true};
  for (size_t i = 0; i < won.size(); ++i) EXPECT_EQ(won[i] == 3, forced[i]) << "spin " << i << " won slot " << won[i];
  // At 75 the "30" is barred: the force pays the best allowed ($5) instead.
  luckFull = 0;
  EXPECT_EQ(LuckDraw::Choose(prices, slots, 75, true, luckFull, 3), 1);
  // At 99 no cash is allowed: weighted draws only, the counter going below zero.
  luckFull = 0;
  for (int i = 0; i < 50; ++i) {
    int s = LuckDraw::Choose(prices, slots, 99, true, luckFull, 3);
    EXPECT_NE(s, 1);
    EXPECT_NE(s, 3);
  }
  EXPECT_EQ(luckFull, -50);
}

TEST(LuckDrawTest, NoSkinOnceAllAreOwnedAndNothingWhenNoSlotCanWin) {
  std::vector<LuckPrice> prices = {Prize(Kind::Skin, "1", 50), Prize(Kind::Coin, "100", 1), Prize(Kind::Money, "5", 5)};
  std::vector<int> slots = {0, 1, 0, 1, 2, 2};
  for (int i = 0; i < 200; ++i) {
    int luckFull = 5;
    int s = LuckDraw::Choose(prices, slots, 99, false, luckFull, 3);
    EXPECT_TRUE(s == 1 || s == 3) << s;
  }
  // Only skins left to win, all owned, and no cash allowed: no slot.
  std::vector<int> skins = {0, 0, 0, 0, 2, 2};
  int luckFull = 5;
  EXPECT_EQ(LuckDraw::Choose(prices, skins, 99, false, luckFull, 3), -1);
  EXPECT_EQ(luckFull, 5) << "nothing changed";
}

// ---------------------------------------------------------------- the wheel in its scene

class LuckTest : public SceneWorld {
 protected:
  // The third map, with its wheel on.
  void StartWheel(const std::function<void()>& prepare = nullptr) {
    StartGame([this, prepare] {
      user().NowLevel = 2;
      if (prepare) prepare();
    });
    Run(3.5);  // the online parameters are applied (and leave the wheel off)
    map().SetLuckRotateState(true);
    Run(0.1);
  }
  LuckWheel& wheel() { return *dynamic_cast<LuckWheel*>(map().luckRotate.get()); }
  LuckData& luck() { return user().luckData; }
  const LuckPrice& PriceOf(int slot) {
    return game().matter->allLuckPrice[static_cast<size_t>(luck().AllLuckIndex[static_cast<size_t>(slot)])];
  }
  // The index in the prize table of the first entry of `kind`.
  int IndexOf(Kind kind) {
    const auto& table = game().matter->allLuckPrice;
    for (size_t i = 0; i < table.size(); ++i)
      if (table[i].kind == kind) return static_cast<int>(i);
    return -1;
  }
  std::string Term(const char* t) { return pm::Services::Get().localization->Get(t); }
  nlohmann::json Saved() { return *store().Load(GameSet::kSaveKey); }
  // Spins and lets the wheel stop and the prize panel open.
  void SpinToTheEnd() { Run(LuckWheel::kTurnTime + LuckWheel::kPanelDelay + 0.05); }
};

TEST_F(LuckTest, OpeningTheViewPlacesTheAvatarAndZoomsTheWheelCameraIn) {
  StartWheel();
  player().SetCanMove(true);
  wheel().ShowUI();
  EXPECT_TRUE(wheel().isShowing);
  EXPECT_NEAR(pm::Vec::Distance(player().node()->position(), wheel().playerGo->position()), 0, 1e-3f);
  EXPECT_FALSE(player().canMove) << "the avatar stops until the joystick is touched again";
  EXPECT_FALSE(game().canDance);
  EXPECT_TRUE(gm().LuckRotateUI->activeInHierarchy());
  EXPECT_FALSE(gm().HideGroup->activeInHierarchy());
  EXPECT_TRUE(gm().FreeLuckNode->activeInHierarchy());
  EXPECT_FALSE(gm().CoinLuckNode->activeInHierarchy());
  pm::Camera& cam = *wheel().camNode;
  EXPECT_TRUE(cam.node()->activeInHierarchy());
  EXPECT_FLOAT_EQ(cam.fieldOfView, 0);
  Run(0.55);
  EXPECT_NEAR(cam.fieldOfView, LuckWheel::kViewAngle, 0.01);
  // Each slot shows its prize's label.
  for (int i = 0; i < 6; ++i) {
    const LuckPrice& p = PriceOf(i);
    std::string label = Term(game().matter->CheckLuckConfig(p.kind)->tips.c_str());
    if (size_t at = label.find('*'); at != std::string::npos) label.replace(at, 1, p.value);
    EXPECT_EQ(wheel().allItem[static_cast<size_t>(i)]->tips->text(), label);
  }
  gm().CloseLuckUI();
  EXPECT_FALSE(wheel().isShowing);
  EXPECT_FALSE(gm().LuckRotateUI->activeInHierarchy());
  EXPECT_TRUE(gm().HideGroup->activeInHierarchy());
  EXPECT_FALSE(cam.node()->activeInHierarchy());
  EXPECT_TRUE(game().canDance);
}

// A wheel switched off while it turns lets everything go: the view closes,
// the cash counter follows the balance again, a new spin can start later.
TEST_F(LuckTest, AWheelSwitchedOffMidSpinLetsGo) {
  StartWheel();
  wheel().ShowUI();
  luck().AllLuckIndex = {IndexOf(Kind::Money), IndexOf(Kind::Money), IndexOf(Kind::Money),
                         IndexOf(Kind::Money), IndexOf(Kind::Money), IndexOf(Kind::Money)};
  gm().FreeLuckBtnClick();
  EXPECT_FALSE(gm().canUpdataMoney);
  map().SetLuckRotateState(false);
  EXPECT_FALSE(wheel().isShowing);
  EXPECT_FALSE(wheel().IsTurning());
  EXPECT_TRUE(gm().canUpdataMoney);
  EXPECT_FALSE(gm().LuckRotateUI->activeInHierarchy());
  Run(5);
  EXPECT_EQ(user().Money, 5) << "the prize was paid as the spin began";
}

TEST_F(LuckTest, ReopeningTheViewShowsTheSameSlots) {
  StartWheel();
  std::vector<int> before = luck().AllLuckIndex;
  wheel().ShowUI();
  gm().CloseLuckUI();
  wheel().ShowUI();
  EXPECT_EQ(luck().AllLuckIndex, before);
  pm::ProcessState::Reset();
  StartWheel();
  EXPECT_EQ(luck().AllLuckIndex, before) << "kept in the record";
}

// A free spin once a day, then 100 coins or an advert; the spin stops in
// the winning slot's sector, shows the prize and draws six new slots.
TEST_F(LuckTest, TheFreeSpinThenCoinsThenAnAdvert) {
  StartWheel();
  wheel().ShowUI();
  user().Coin = 150;
  gm().FreeLuckBtnClick();
  EXPECT_EQ(luck().FreeNum, 0);
  EXPECT_EQ(user().takeLuckIndex, 1);
  EXPECT_TRUE(wheel().IsTurning());
  EXPECT_FALSE(gm().AllLuckBtn->activeInHierarchy()) << "no second spin while it turns";
  const int slot = wheel().lastSlot();
  const std::vector<int> slots = luck().AllLuckIndex;
  SpinToTheEnd();
  // It stopped inside the slot's sector: its item is the one at the top.
  float at = std::fmod(-wheel().angle(), 360.0f);
  EXPECT_GE(at, LuckWheel::kSector * static_cast<float>(slot) - 1e-3f);
  EXPECT_LE(at, LuckWheel::kSector * static_cast<float>(slot + 1) + 1e-3f);
  EXPECT_TRUE(gm().takePriceUI->isOpen());
  EXPECT_TRUE(gm().AllLuckBtn->activeInHierarchy());
  Run(LuckWheel::kPanelDelay + 0.05);
  EXPECT_FALSE(wheel().IsTurning());
  EXPECT_EQ(luck().AllLuckIndex.size(), 6u);
  EXPECT_NE(luck().AllLuckIndex, slots) << "six new slots after the spin (they rarely repeat)";
  EXPECT_TRUE(gm().CoinLuckNode->activeInHierarchy());
  EXPECT_TRUE(gm().ADLuckNode->activeInHierarchy());
  EXPECT_FALSE(gm().FreeLuckNode->activeInHierarchy());
  gm().takePriceUI->HideUI();

  const int coins = user().Coin;
  const std::vector<int> drawn = luck().AllLuckIndex;
  gm().CoinLuckBtnClick();
  const LuckPrice& won =
      game().matter->allLuckPrice[static_cast<size_t>(drawn[static_cast<size_t>(wheel().lastSlot())])];
  EXPECT_EQ(user().Coin, coins - 100 + (won.kind == Kind::Coin ? std::stoi(won.value) : 0))
      << "100 coins a spin, the prize granted as it starts";
  SpinToTheEnd();
  Run(LuckWheel::kPanelDelay + 0.05);
  gm().takePriceUI->HideUI();
  user().Coin = 99;
  gm().CoinLuckBtnClick();
  EXPECT_FALSE(wheel().IsTurning());
  EXPECT_EQ(user().Coin, 99);
  EXPECT_EQ(user().takeLuckIndex, 2);

  gm().ADLuckBtnClick();
  Run(ads().watchSeconds + ads().rewardShownSeconds + 0.2);
  EXPECT_EQ(ads().Shows(pm::AdKind::Rewarded), 1u);
  EXPECT_TRUE(wheel().IsTurning());
  EXPECT_EQ(user().takeLuckIndex, 3);
}

// A new day brings the free spin back (the daily reset at start-up).
TEST_F(LuckTest, ANewDayBringsTheFreeSpinBack) {
  StartWheel();
  gm().FreeLuckBtnClick();
  SpinToTheEnd();
  pm::ProcessState::Reset();
  clock().Shift(86400);
  StartWheel();
  EXPECT_EQ(luck().FreeNum, 1);
}

// Each kind of prize is paid where it belongs and saved at once.
TEST_F(LuckTest, EveryPrizeKindIsPaid) {
  StartWheel();
  const int64_t now = GameSet::NowSeconds();
  user().doubleCoinTimer = now + 100;  // a boost that runs gets 180 s more
  struct Case {
    Kind kind;
    std::function<bool()> paid;
    const char* msgTerm;  // null: "+" and the value
  } cases[] = {
      {Kind::Rock, [&] { return user().Rock == 20 && Saved()["Rock"] == 20; }, nullptr},
      {Kind::Coin, [&] { return user().Coin == 100; }, nullptr},
      {Kind::Skin, [&] { return user().allSkin[1].isHave && !user().allSkin[2].isHave; }, "Luck11"},
      {Kind::MoreTake, [&] { return user().moreTakeTimer == now + 180; }, "Luck2"},
      {Kind::DoubleCoin, [&] { return user().doubleCoinTimer == now + 280; }, "Luck2"},
      {Kind::DealSpeed, [&] { return user().dealSpeedTimer == now + 180; }, "Luck2"},
      {Kind::EatSpeed, [&] { return user().eatSpeedTimer == now + 180; }, "Luck2"},
      {Kind::Money, [&] { return user().Money == 5 && !gm().canUpdataMoney; }, "Luck12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EnumName(c.kind));
    const int index = IndexOf(c.kind);
    ASSERT_GE(index, 0);
    LuckWheel::Won won = LuckWheel::Payout(index);
    EXPECT_TRUE(c.paid());
    const LuckPrice& p = game().matter->allLuckPrice[static_cast<size_t>(index)];
    std::string msg = c.msgTerm ? Term(c.msgTerm) : "+" + p.value;
    if (size_t at = msg.find('*'); at != std::string::npos) msg.replace(at, 1, p.value);
    EXPECT_EQ(won.msg, msg);
    EXPECT_EQ(Saved()["takeLuckIndex"], user().takeLuckIndex);
  }
  EXPECT_EQ(user().luckFull, 3) << "a cash prize sets the counter to LuckNum";
}

// A cash prize: the counter waits for the five cash icons, then shows the
// balance; the first one ever brings the cash hint, once.
TEST_F(LuckTest, ACashPrizeFliesToTheCounterAndTheFirstBringsTheHint) {
  StartWheel();
  Run(3.5);  // the HUD cash counter is up
  user().Money = 12;
  Steps(1);
  LuckWheel::Payout(IndexOf(Kind::Money));  // $5
  gm().ShowTakePriceUI(Kind::Money, "x", "", 5);
  Steps(2);
  EXPECT_EQ(gm().moneyNum->text, "$12") << "held while the prize shows";
  gm().takePriceUI->CloseMe();
  EXPECT_TRUE(gm().payPalGiveMoneyTipsUI->isOpen());
  EXPECT_FALSE(user().CanShowMoneyTips);
  Run(1.0);
  EXPECT_EQ(gm().moneyNum->text, "$12") << "the icons are still on their way";
  Run(0.6);
  EXPECT_TRUE(gm().canUpdataMoney);
  EXPECT_EQ(gm().moneyNum->text, "$17");
  gm().payPalGiveMoneyTipsUI->HideUI();
  // The second cash prize brings no hint.
  LuckWheel::Payout(IndexOf(Kind::Money));
  gm().ShowTakePriceUI(Kind::Money, "x", "", 5);
  gm().takePriceUI->CloseMe();
  EXPECT_FALSE(gm().payPalGiveMoneyTipsUI->isOpen());
}

// Panels closed all at once (another panel opening) leave no counter waiting.
TEST_F(LuckTest, ClosingEveryPanelLeavesNoCounterFrozen) {
  StartWheel();
  LuckWheel::Payout(IndexOf(Kind::Money));
  gm().ShowTakePriceUI(Kind::Money, "x", "", 5);
  EXPECT_FALSE(gm().canUpdataMoney);
  gm().ShowDoubleCoinUIClick();  // closes the prize panel with the others
  EXPECT_FALSE(gm().takePriceUI->isOpen());
  EXPECT_TRUE(gm().canUpdataMoney);
  Steps(1);
  EXPECT_EQ(gm().moneyNum->text, "$" + std::to_string(user().Money));
}

// With the balance at 99, winning 5 more shows 99 again once the icons are there.
TEST_F(LuckTest, TheCashCounterStaysBelowAHundred) {
  StartWheel();
  user().Money = 99;
  LuckWheel::Payout(IndexOf(Kind::Money));
  gm().ShowTakePriceUI(Kind::Money, "x", "", 5);
  gm().takePriceUI->CloseMe();
  Run(2);
  EXPECT_EQ(user().Money, 99);
  EXPECT_EQ(gm().moneyNum->text, "$99");
}

// A table that cannot fill six slots leaves the record short: a spin is
// refused and costs nothing, never a crash.
TEST_F(LuckTest, AWheelThatCannotBeFilledCostsNothing) {
  StartWheel();
  wheel().ShowUI();
  luck().AllLuckIndex = {0, 1, 2};
  user().Coin = 500;
  const int free = luck().FreeNum;
  gm().FreeLuckBtnClick();
  EXPECT_EQ(luck().FreeNum, free);
  luck().FreeNum = 0;
  gm().CoinLuckBtnClick();
  EXPECT_EQ(user().Coin, 500);
  EXPECT_FALSE(wheel().IsTurning());
  EXPECT_EQ(user().takeLuckIndex, 0);
  // Slots naming no prize of the table are drawn again at the next start.
  luck().AllLuckIndex = {0, 1, 2, 3, 4, 999};
  game().SaveUserData();
  pm::ProcessState::Reset();
  StartWheel();
  EXPECT_EQ(luck().AllLuckIndex.size(), 6u);
  for (int i : luck().AllLuckIndex) EXPECT_LT(i, static_cast<int>(game().matter->allLuckPrice.size()));
}

TEST_F(LuckTest, TheLuckBarGrowsWithTheSpins) {
  struct Case {
    int spins;
    const char* text;
  } cases[] = {{0, "0%"},      {5, "25%"},     {10, "50%"},    {11, "54%"},   {20, "90%"},
               {21, "91%"},    {29, "99%"},    {30, "99.1%"},  {38, "99.9%"}, {39, "99.91%"},
               {47, "99.99%"}, {48, "99.99%"}, {500, "99.99%"}};
  StartWheel();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spins);
    EXPECT_EQ(GameManager::LuckBarText(c.spins), c.text);
    user().takeLuckIndex = c.spins;
    gm().SetLuckBarState(false);
    EXPECT_EQ(gm().luckBarNum->text, c.text);
    EXPECT_NEAR(gm().barIma->fillAmount, GameManager::LuckBarValue(c.spins) / 100, 1e-4);
  }
  user().takeLuckIndex = 10;
  gm().SetLuckBarState(true);
  Run(0.25);
  EXPECT_GT(gm().barIma->fillAmount, 0.5f) << "on its way down from 99.99 %";
  Run(0.3);
  EXPECT_NEAR(gm().barIma->fillAmount, 0.5f, 1e-3);
}

// ---------------------------------------------------------------- the cash panels

TEST_F(LuckTest, TheAccountIsTypedOnceKeptOnTheDeviceAndNeverSent) {
  StartWheel();
  user().Money = 42;
  gm().ShowPaypalMainPageUI();
  auto& cash = dynamic_cast<PayPalMainUI&>(*gm().payPalMainUI);
  EXPECT_EQ(cash.moneyLab->text, "$42");
  pm::InputField& field = *cash.input;
  EXPECT_FALSE(field.readOnly);
  cash.OnEndEditCall("   ");
  EXPECT_TRUE(user().PayPayNum.empty()) << "an empty entry is ignored";
  EXPECT_FALSE(field.readOnly);
  EXPECT_FALSE(gm().payPalCountTipsUI->isOpen());
  cash.OnEndEditCall("  player@example.com \n");
  EXPECT_EQ(user().PayPayNum, "player@example.com");
  EXPECT_EQ(Saved()["PayPayNum"], "player@example.com") << "saved at once";
  EXPECT_TRUE(field.readOnly);
  EXPECT_TRUE(gm().payPalCountTipsUI->isOpen());
  cash.OnEndEditCall("other@example.com");
  EXPECT_EQ(user().PayPayNum, "player@example.com") << "never changed afterwards";
  EXPECT_EQ(field.characterLimit, PayPalMainUI::kAccountLimit);
  for (const auto& e : static_cast<pm::MemoryAnalyticsSink&>(*pm::Services::Get().analytics).events)
    EXPECT_EQ(e.params.dump().find("example.com"), std::string::npos) << e.event;
  pm::ProcessState::Reset();
  StartWheel();
  gm().ShowPaypalMainPageUI();
  EXPECT_TRUE(dynamic_cast<PayPalMainUI&>(*gm().payPalMainUI).input->readOnly);
  EXPECT_EQ(dynamic_cast<PayPalMainUI&>(*gm().payPalMainUI).input->text(), "player@example.com");
}

TEST_F(LuckTest, TheCashButtonAndTheHintOpenTheCashPanel) {
  StartWheel();
  Run(3.5);
  gm().ShowPaypalTipUI(10);
  auto& tips = *gm().payPalGiveMoneyTipsUI;
  std::string text = Term("PayPal_1");
  text.replace(text.find('*'), 1, "10");
  EXPECT_EQ(tips.tips->text, text);
  tips.GoBtn();
  EXPECT_FALSE(tips.isOpen());
  EXPECT_TRUE(gm().payPalMainUI->isOpen());
  gm().payPalMainUI->HideUI();
  gm().PayPalBtn->GetComponent<pm::Button>()->onClick.Invoke();
  EXPECT_TRUE(gm().payPalMainUI->isOpen());
  auto& cash = dynamic_cast<PayPalMainUI&>(*gm().payPalMainUI);
  std::string first = cash.countNum->text;
  EXPECT_FALSE(first.empty());
  Run(2.5);  // a whole round of the ticker
  EXPECT_NEAR(cash.item->alpha, 1, 0.01);
}

}  // namespace
