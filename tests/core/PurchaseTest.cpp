/*
 * Plays purchases through from the buy call to the saved record, against a test store that the
 * tests mostly answer by hand. A buy keeps the caller's action under the product's id and brings
 * up the store's sheet; the answer reaches the game while frames run, which is why tests call Run
 * before they check a grant. The product is then granted, and the action kept for that id runs
 * once. A simulated restart keeps the save and the store's account file but loses the actions,
 * which live in memory only.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "GameWorld.h"
#include "core/GameTerms.h"
#include "platform/engine/Log.h"
#include "publisher/AutoIntersititialManager.h"
#include "publisher/IAPProducts.h"
#include "publisher/IAPTool.h"

namespace {

using nlohmann::json;

// The game's purchases against the test store, which keeps its account in a
// file as a real store keeps it with the player, so a restart finds it.
class PurchaseTest : public GameWorld {
 protected:
  // The order matters: the store must be in place before SetGameConfig connects the game to it,
  // and the manager must exist before anything shows a toast. The process id in the file name
  // keeps parallel runs apart, and removing the file first clears what an earlier process with the
  // same id may have left.
  void SetUp() override {
    GameWorld::SetUp();
    account = std::filesystem::temp_directory_path() / ("pm_store_" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(account);
    UseAccount();
    game().SetGameConfig();
    gm = &AddGameManager();
    Run(0.5);  // the store reports its products
  }
  // The file goes last, so anything written to it during the world's teardown is removed as well.
  void TearDown() override {
    GameWorld::TearDown();
    std::filesystem::remove(account);
  }
  // Installs a new store object over the same account file. Repeating this after NewProcess is
  // what carries owned and waiting purchases across a restart. With Ask, the sheet stays up until
  // a test answers it.
  void UseAccount() {
    auto s = std::make_unique<pm::StandInStore>(account);
    s->behaviour = pm::StoreBehaviour::Ask;
    pm::Services::Get().store = std::move(s);
  }
  // A new process on the same save store and store account.
  void Restart() {
    NewProcess();
    UseAccount();
    game().SetGameConfig();
    gm = &AddGameManager();
    Run(0.5);
  }
  // Buys `id` with an action that counts, leaving the store's sheet up.
  void Buy(const char* id, int& ran) {
    // The action keeps a reference to the counter, so the counter must live as long as the action
    // may run, which for a pending purchase can be long after this call.
    game().IAPBuy(id, [&ran] { ++ran; });
    Run(0.1);
  }
  std::vector<std::string> Toasts() { return gm->toasts; }
  std::string Text(const char* term) { return pm::Services::Get().localization->Get(term); }

  std::filesystem::path account;
  // Restart points this at the new process's manager, so toasts and overlay changes recorded
  // before a restart are no longer seen through it.
  RecordingGameManager* gm = nullptr;
};

TEST_F(PurchaseTest, GrantsByProduct) {
  struct Case {
    const char* id;
    int rock;
    bool noAd;
  } cases[] = {{IAPProducts::rock80, 80, false},     {IAPProducts::rock500, 500, false},
               {IAPProducts::rock1200, 1200, false}, {IAPProducts::rock2500, 2500, false},
               {IAPProducts::rock6500, 6500, false}, {IAPProducts::NoAds, 0, true},
               {IAPProducts::NoAdsRock, 300, true}};
  for (const auto& c : cases) {
    // Each case starts from the same state. Without the reset, the advert-free flag granted by
    // NoAds would carry over into NoAdsRock, whose check of the flag would then pass without a
    // grant.
    game().userData.Rock = 0;
    game().userData.isNoAD = false;
    game().userData.canAddPackageRock = true;
    AutoIntersititialManager::Instance().ActiveLogic(true);
    game().PayCallBack(c.id, true);
    EXPECT_EQ(game().userData.Rock, c.rock) << c.id;
    EXPECT_EQ(game().userData.isNoAD, c.noAd) << c.id;
    EXPECT_EQ(AutoIntersititialManager::Instance().mIsActive, !c.noAd) << c.id;
    // Here store() is the save store, not the shop. No frame runs after PayCallBack, so the grant
    // has to be saved by the time it returns.
    EXPECT_EQ(store().raw()["GameData"]["Rock"], c.rock) << c.id;
  }
}

// Each purchase through the store's sheet: what is granted, whether its own
// action runs, what the player is told, and the overlay.
TEST_F(PurchaseTest, EachAnswerOnTheSheet) {
  struct Case {
    const char* name;
    // A pointer to the member function that answers the sheet, so one loop can drive all three
    // answers; it is called below with the .* operator.
    bool (pm::StandInStore::*answer)();
    int rock, ran;
    const char* toast;  // null: none
  } cases[] = {{"approve", &pm::StandInStore::Approve, 500, 1, nullptr},
               {"decline", &pm::StandInStore::Decline, 0, 0, GameTerms::buyFailed},
               {"pending", &pm::StandInStore::Pending, 0, 0, GameTerms::buyPending}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game().userData.Rock = 0;
    gm->toasts.clear();
    gm->loading.clear();
    int ran = 0;
    Buy(IAPProducts::rock500, ran);
    ASSERT_TRUE(shop().sheet());
    EXPECT_EQ(shop().sheet()->id, IAPProducts::rock500);
    EXPECT_EQ(gm->loading, std::vector<bool>{true});
    ASSERT_TRUE((shop().*c.answer)());
    // The sheet closes during the answering call itself, while the grant, the action and the toast
    // are checked only after frames have run.
    EXPECT_FALSE(shop().sheet());
    Run(0.1);
    EXPECT_EQ(game().userData.Rock, c.rock);
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(gm->loading, (std::vector<bool>{true, false}));
    EXPECT_EQ(Toasts(), c.toast ? std::vector<std::string>{Text(c.toast)} : std::vector<std::string>{});
    // The way is clear for the next purchase, whatever the answer.
    EXPECT_FALSE(IAPTool::Instance().m_PurchaseInProgress);
    // Waits out the overlay's five-second limit, so a timer left from this purchase cannot add an
    // entry to the next case's list.
    Run(5);
  }
}

TEST_F(PurchaseTest, APendingPurchaseLaterApprovedGrantsOnceAndRunsItsAction) {
  int ran = 0;
  Buy(IAPProducts::rock80, ran);
  shop().Pending();
  Run(0.1);
  // Meanwhile another purchase goes through, with its own action.
  int other = 0;
  Buy(IAPProducts::rock500, other);
  shop().Approve();
  Run(0.1);
  // The first purchase is still waiting: approving rock500 must neither grant the 80 nor run the
  // action kept for rock80. The later approval brings the total to 500 + 80 = 580.
  EXPECT_EQ(game().userData.Rock, 500);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(ran, 0);
  ASSERT_TRUE(shop().Complete(true));
  Run(0.1);
  EXPECT_EQ(game().userData.Rock, 580);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(other, 1);
  EXPECT_FALSE(shop().Complete(true));  // nothing waits any more
  Run(1);
  EXPECT_EQ(game().userData.Rock, 580);
  // With nothing left undelivered, the store has no reason to hand the purchase over again at the
  // next start.
  EXPECT_TRUE(shop().undelivered.empty());
}

TEST_F(PurchaseTest, APendingPurchaseLaterDeclinedDropsItsAction) {
  int ran = 0;
  Buy(IAPProducts::NoAds, ran);
  shop().Pending();
  Run(0.1);
  // The pending answer has already produced its own toast, which is cleared so that only the
  // refusal's message is compared.
  gm->toasts.clear();
  ASSERT_TRUE(shop().Complete(false));
  Run(0.1);
  EXPECT_FALSE(game().userData.isNoAD);
  EXPECT_EQ(ran, 0);
  // An action left behind would run at the next success of the same product, next to or in place
  // of the new one.
  EXPECT_TRUE(game().payCall.empty());
  EXPECT_EQ(Toasts(), std::vector<std::string>{Text(GameTerms::buyFailed)});
  // Bought again later: only the new action runs.
  int again = 0;
  Buy(IAPProducts::NoAds, again);
  shop().Approve();
  Run(0.1);
  EXPECT_TRUE(game().userData.isNoAD);
  EXPECT_EQ(again, 1);
  EXPECT_EQ(ran, 0);
}

// The fault of one shared action slot: a purchase that fails after another
// succeeded must not run anything, and each success runs only its own action.
TEST_F(PurchaseTest, OneActionPerPurchaseNothingStaleRuns) {
  int first = 0, second = 0;
  Buy(IAPProducts::rock80, first);
  shop().Approve();
  Run(0.1);
  Buy(IAPProducts::rock500, second);
  shop().Decline();
  Run(0.1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(game().userData.Rock, 80);
  // A store replay of the first product runs nothing either.
  shop().ReplayPurchase(IAPProducts::rock80);
  // The replay reports a product whose action was used up by its first success, so there is
  // nothing left under that id to run.
  Run(0.1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(PurchaseTest, ASecondPurchaseWhileOneIsOnTheSheetStartsNothingAndKeepsTheFirstAction) {
  int first = 0, second = 0;
  Buy(IAPProducts::rock80, first);
  // Both extra taps come while the first sheet is up. The second of them has the same id as the
  // purchase under way, so keeping its action before checking for a running purchase would
  // overwrite the first one.
  Buy(IAPProducts::rock500, second);  // a tap through to another button
  Buy(IAPProducts::rock80, second);   // or the same twice
  EXPECT_EQ(shop().purchases.size(), 1u);
  EXPECT_EQ(gm->loading, std::vector<bool>{true});
  shop().Approve();
  Run(0.1);
  EXPECT_EQ(game().userData.Rock, 80);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(PurchaseTest, BuyingWhatAlreadyWaitsForApprovalSaysSoAndStartsNothing) {
  int ran = 0, again = 0;
  Buy(IAPProducts::rock1200, ran);
  shop().Pending();
  Run(0.1);
  gm->toasts.clear();
  Buy(IAPProducts::rock1200, again);
  EXPECT_EQ(shop().purchases.size(), 1u);
  EXPECT_FALSE(shop().sheet());
  EXPECT_EQ(Toasts(), std::vector<std::string>{Text(GameTerms::buyPending)});
  // The approval must run the action from the first tap. The second tap used the same id, so it
  // may not have replaced what was kept there.
  shop().Complete(true);
  Run(0.1);
  EXPECT_EQ(game().userData.Rock, 1200);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(again, 0);
}

TEST_F(PurchaseTest, ARestartInTheMiddleOfAPendingPurchaseGrantsItOnceWhenApproved) {
  int ran = 0;
  Buy(IAPProducts::NoAdsRock, ran);
  shop().Pending();
  Run(0.1);
  Restart();
  // The new process learns of the waiting purchase from the store's account, since nothing the old
  // one held in memory is left.
  EXPECT_EQ(IAPTool::Instance().deferred(), std::vector<std::string>{IAPProducts::NoAdsRock});
  EXPECT_TRUE(gm->toasts.empty());  // nobody just bought anything
  ASSERT_TRUE(shop().Complete(true));
  Run(0.1);
  EXPECT_TRUE(game().userData.isNoAD);
  EXPECT_EQ(game().userData.Rock, 300);
  EXPECT_EQ(ran, 0);  // the action went with the old process
  // A second restart shows that the grant was both saved and confirmed to the store: a lost save
  // would give 0 gems, and a repeated delivery 600.
  Restart();
  EXPECT_EQ(game().userData.Rock, 300);
  EXPECT_TRUE(IAPTool::Instance().deferred().empty());
}

TEST_F(PurchaseTest, AnApprovedPurchaseTheGameNeverHeardOfArrivesAfterARestart) {
  int ran = 0;
  Buy(IAPProducts::rock2500, ran);
  shop().Approve();
  // The approved purchase waits in the account as undelivered, and the half second that Restart
  // runs is enough to deliver it. The second restart below must not bring it again, which would
  // make 5000.
  Restart();  // before the store's answer reached the game
  EXPECT_EQ(game().userData.Rock, 2500);
  EXPECT_TRUE(shop().undelivered.empty());
  Restart();
  EXPECT_EQ(game().userData.Rock, 2500);
}

TEST_F(PurchaseTest, AnUnknownProductGrantsNothingRunsNothingAndIsLogged) {
  int ran = 0;
  // The action is planted by hand because IAPBuy turns an unknown product away without keeping
  // one. PayCallBack must drop it without running it.
  game().payCall["com.quillbrook.panmire.global.unknown"] = [&ran] { ++ran; };
  json before = store().raw()["GameData"];
  pm::LogCapture log;
  game().PayCallBack("com.quillbrook.panmire.global.unknown", true);
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(game().payCall.empty());
  EXPECT_EQ(game().userData.Rock, 0);
  EXPECT_FALSE(game().userData.isNoAD);
  EXPECT_TRUE(log.Contains("which the game does not sell", pm::LogLevel::Error));
  EXPECT_EQ(store().raw()["GameData"], before);
}

TEST_F(PurchaseTest, RestoringTwiceGrantsTheAdvertFreeModeAndThePackageGemsOnce) {
  int ran = 0;
  Buy(IAPProducts::NoAdsRock, ran);
  shop().Approve();
  Run(0.1);
  Buy(IAPProducts::rock80, ran);  // consumables are not restored
  shop().Approve();
  Run(0.1);
  EXPECT_EQ(game().userData.Rock, 380);
  gm->toasts.clear();
  IAPTool::Instance().RestorePurchases();
  // purchaseSeconds is the time the test store takes to answer by itself; the extra 0.1 lets the
  // answer reach the game.
  Run(shop().purchaseSeconds + 0.1);
  IAPTool::Instance().RestorePurchases();
  Run(shop().purchaseSeconds + 0.1);
  EXPECT_TRUE(game().userData.isNoAD);
  // Still 300 + 80: the package's gems had been given with the purchase, so restoring confirms the
  // advert-free mode and adds nothing. The counter stays at 2 because restoring runs no action.
  EXPECT_EQ(game().userData.Rock, 380);
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(Toasts(), (std::vector<std::string>{Text(GameTerms::restoreDone), Text(GameTerms::restoreDone)}));
  // On a new device (a fresh record) the same account restores the mode and the bonus once.
  game().userData = UserData();
  game().userData.canAddPackageRock = true;
  IAPTool::Instance().RestorePurchases();
  Run(shop().purchaseSeconds + 0.1);
  IAPTool::Instance().RestorePurchases();
  Run(shop().purchaseSeconds + 0.1);
  EXPECT_TRUE(game().userData.isNoAD);
  // The new record gets the package's 300 but not the 80 of the consumable, and the second restore
  // does not make it 600.
  EXPECT_EQ(game().userData.Rock, 300);
}

TEST_F(PurchaseTest, TheOverlayGoesWhenThePurchaseIsOverOrAfterFiveSeconds) {
  int ran = 0;
  Buy(IAPProducts::rock80, ran);
  Run(5);  // nobody answers the sheet
  EXPECT_EQ(gm->loading, (std::vector<bool>{true, false}));
  shop().Approve();
  Run(0.1);
  EXPECT_EQ(ran, 1);
  // The first false comes from the five-second limit and the second from the end of the purchase.
  // The limit only takes the overlay down; the purchase stays open and is still granted when the
  // answer comes late.
  EXPECT_EQ(gm->loading, (std::vector<bool>{true, false, false}));
}

TEST_F(PurchaseTest, BuyingBeforeTheStoreIsReadyOrAnUnknownProductStartsNothingAndSaysSo) {
  pm::LogCapture log;
  int ran = 0;
  game().IAPBuy("com.quillbrook.panmire.global.unknown", [&ran] { ++ran; });
  EXPECT_TRUE(log.Contains("not found or is not available"));
  EXPECT_TRUE(shop().purchases.empty());
  EXPECT_FALSE(IAPTool::Instance().m_PurchaseInProgress);
  EXPECT_TRUE(game().payCall.empty());
  EXPECT_TRUE(gm->loading.empty());
  EXPECT_EQ(Toasts(), std::vector<std::string>{Text(GameTerms::buyFailed)});

  // New services without a call to SetGameConfig leave the purchase tool unconnected, so the buy
  // ends with a log entry.
  pm::ProcessState::Reset();
  pm::Services::InstallMemory(kNow);
  IAPTool::Instance().BuyProductByID(IAPProducts::rock80);
  EXPECT_TRUE(log.Contains("BuyProductID FAIL. Not initialized."));
}

TEST_F(PurchaseTest, AutomaticAnswersOfTheTestStore) {
  struct Case {
    pm::StoreBehaviour behaviour;
    int rock;
    size_t pending;
  } cases[] = {{pm::StoreBehaviour::Ok, 80, 0},
               {pm::StoreBehaviour::Fail, 0, 0},
               {pm::StoreBehaviour::Cancel, 0, 0},
               {pm::StoreBehaviour::Defer, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(pm::StoreBehaviourName(c.behaviour));
    game().userData.Rock = 0;
    shop().behaviour = c.behaviour;
    int ran = 0;
    Buy(IAPProducts::rock80, ran);
    EXPECT_TRUE(shop().sheet());  // up for a moment
    Run(shop().purchaseSeconds + 0.1);
    EXPECT_FALSE(shop().sheet());
    EXPECT_EQ(game().userData.Rock, c.rock);
    EXPECT_EQ(IAPTool::Instance().deferred().size(), c.pending);
    // Ends the purchase that Defer leaves waiting. In the other cases nothing waits, and the call
    // returns false and changes nothing.
    shop().Complete(false);
    Run(0.1);
  }
}

// A store may report purchases while it starts (a real one replays what it
// holds at once): nothing is lost because the game listens before.
class EagerStore : public pm::Store {
 public:
  // Both reports are made before Initialize returns, first readiness and then the purchase, so the
  // listener has to be complete when the game calls this. It is held weakly; locking it keeps it
  // alive through both calls, and a listener already gone is skipped.
  void Initialize(const std::vector<pm::ProductDefinition>&, std::weak_ptr<pm::StoreListener> l) override {
    if (auto listener = l.lock()) {
      listener->OnInitialized({});
      listener->ProcessPurchase(IAPProducts::NoAds);
    }
  }
  const pm::StoreProduct* FindProduct(const std::string&) const override { return nullptr; }
  void InitiatePurchase(const std::string&) override {}
  bool SupportsRestore() const override { return false; }
  void RestoreTransactions(std::function<void(bool)>) override {}
  pm::StoreView View() const override { return {}; }
};

TEST(PurchaseStartTest, APurchaseReportedAsTheStoreStartsIsGranted) {
  pm::ProcessState::Reset();
  pm::Resources::SetRoot(PANMIRE_ASSETS);
  pm::Services::InstallMemory();
  // The store has to be in place before SetGameConfig, because its one report comes during that
  // start. No frame runs before the check, so the grant must happen within the call. This test
  // builds its own world because the fixture would start the game with another store.
  pm::Services::Get().store = std::make_unique<EagerStore>();
  pm::Engine engine;
  GameSet::Instance().SetGameConfig();
  EXPECT_TRUE(GameSet::Instance().userData.isNoAD);
  pm::ProcessState::Reset();
}

TEST_F(PurchaseTest, RestoreWhereTheStoreCannotIsRefused) {
  pm::Services::Get().store = std::make_unique<EagerStore>();
  // Resetting lets SetGameConfig start over with the eager store, whose SupportsRestore answers
  // false; that answer has to end the restore with a log entry.
  pm::ProcessState::Reset();
  pm::LogCapture log;
  pm::Services::Get().localization->Load();
  GameSet::Instance().SetGameConfig();
  IAPTool::Instance().RestorePurchases();
  EXPECT_TRUE(log.Contains("RestorePurchases FAIL. Not supported on this platform."));
}

TEST_F(PurchaseTest, TheAccountFileThatCannotBeReadIsSetAsideAndTheStoreStartsEmpty) {
  // Valid JSON with wrong types: the number 1 is dropped from the owned list and "x" stays, and
  // the text in place of the deferred list counts as no entries. The temporary stream closes at
  // the end of the statement, so the store reads a complete file.
  std::ofstream(account) << "{\"owned\": [1, \"x\"], \"deferred\": \"no\"}";
  {
    pm::StandInStore s(account);
    EXPECT_EQ(s.owned, std::vector<std::string>{"x"});  // what is readable is kept
    EXPECT_TRUE(s.deferred.empty());
  }
  std::ofstream(account, std::ios::trunc) << "[1, 2";
  pm::LogCapture log;
  pm::StandInStore broken(account);
  EXPECT_TRUE(broken.owned.empty());
  EXPECT_TRUE(log.Contains(account.string(), pm::LogLevel::Error));
  EXPECT_FALSE(std::filesystem::exists(account));
  // The unreadable file was moved, not deleted. Its new name is known only by its start, such as
  // "pm_store_42.unreadable", so the folder is searched for that prefix; rfind with position 0
  // matches at the very beginning only.
  for (const auto& e : std::filesystem::directory_iterator(account.parent_path()))
    if (e.path().filename().string().rfind(account.stem().string() + ".unreadable", 0) == 0)
      std::filesystem::remove(e.path());
}

}  // namespace
