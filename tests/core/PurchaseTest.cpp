#include <gtest/gtest.h>

#include "GameWorld.h"
#include "platform/engine/Log.h"
#include "publisher/AutoIntersititialManager.h"
#include "publisher/IAPProducts.h"
#include "publisher/IAPTool.h"

namespace {

using nlohmann::json;

class PurchaseTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    game().SetGameConfig();
    Run(0.5);  // the store reports its products
  }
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
    game().userData.Rock = 0;
    game().userData.isNoAD = false;
    game().userData.canAddPackageRock = true;
    AutoIntersititialManager::Instance().ActiveLogic(true);
    game().PayCallBack(c.id, true);
    EXPECT_EQ(game().userData.Rock, c.rock) << c.id;
    EXPECT_EQ(game().userData.isNoAD, c.noAd) << c.id;
    EXPECT_EQ(AutoIntersititialManager::Instance().mIsActive, !c.noAd) << c.id;
    EXPECT_EQ(store().raw()["GameData"]["Rock"], c.rock) << c.id;
  }
}

TEST_F(PurchaseTest, PackageBonusGemsComeOncePerRecord) {
  game().PayCallBack(IAPProducts::NoAdsRock, true);
  game().PayCallBack(IAPProducts::NoAdsRock, true);  // the store replays a non-consumable
  EXPECT_EQ(game().userData.Rock, 300);
  EXPECT_TRUE(game().userData.isNoAD);
  EXPECT_FALSE(game().userData.canAddPackageRock);
}

TEST_F(PurchaseTest, ProductOutsideTheTableStillSavesAndRunsTheAction) {
  int ran = 0;
  game().payCall = [&ran] { ++ran; };
  game().userData.Coin = 77;
  game().PayCallBack("com.quillbrook.panmire.global.unknown", true);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(game().payCall);
  EXPECT_EQ(store().raw()["GameData"]["Coin"], 77);
  EXPECT_EQ(game().userData.Rock, 0);
}

TEST_F(PurchaseTest, FailedOutcomeGrantsNothingAndKeepsTheAction) {
  int ran = 0;
  game().payCall = [&ran] { ++ran; };
  game().PayCallBack(IAPProducts::rock80, false);
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(game().payCall);
  EXPECT_EQ(game().userData.Rock, 0);
}

TEST_F(PurchaseTest, PurchaseArrivesOnTheMainLoopThroughTheStore) {
  auto& gm = AddGameManager();
  int ran = 0;
  game().IAPBuy(IAPProducts::rock500, [&ran] { ++ran; });
  EXPECT_EQ(gm.loading, std::vector<bool>{true});
  EXPECT_EQ(game().userData.Rock, 0);  // not during the call
  Run(1.5);
  EXPECT_EQ(game().userData.Rock, 500);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(gm.loading, (std::vector<bool>{true, false}));
  Run(5);  // the overlay timeout still fires, harmlessly
  EXPECT_EQ(gm.loading, (std::vector<bool>{true, false, false}));
}

TEST_F(PurchaseTest, TheOverlayGoesWhenThePurchaseIsOverNotWhenItIsDeferred) {
  struct Case {
    pm::StoreBehaviour store;
    std::vector<bool> loading;  // before the overlay's own timeout
  };
  for (const Case& c : {Case{pm::StoreBehaviour::Ok, {true, false}}, Case{pm::StoreBehaviour::Fail, {true, false}},
                        Case{pm::StoreBehaviour::Cancel, {true, false}}, Case{pm::StoreBehaviour::Defer, {true}}}) {
    SCOPED_TRACE(pm::StoreBehaviourName(c.store));
    auto& gm = AddGameManager();
    shop().behaviour = c.store;
    game().IAPBuy(IAPProducts::rock80, nullptr);
    Run(2);
    EXPECT_EQ(gm.loading, c.loading);
    if (c.store == pm::StoreBehaviour::Defer) shop().ResolveDeferred(IAPProducts::rock80, false);
    Run(4);  // the overlay's timeout, and the deferred purchase's end
  }
}

TEST_F(PurchaseTest, FailedCancelledAndDeferredPurchasesGrantNothing) {
  int ran = 0;
  for (auto b : {pm::StoreBehaviour::Fail, pm::StoreBehaviour::Cancel, pm::StoreBehaviour::Defer}) {
    SCOPED_TRACE(pm::StoreBehaviourName(b));
    shop().behaviour = b;
    game().IAPBuy(IAPProducts::rock80, [&ran] { ++ran; });
    Run(2);
    EXPECT_EQ(game().userData.Rock, 0);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(IAPTool::Instance().m_PurchaseInProgress, b == pm::StoreBehaviour::Defer);
  }
  // The deferred purchase is approved later: granted then, with the stored action.
  shop().ResolveDeferred(IAPProducts::rock80, true);
  Run(0.1);
  EXPECT_EQ(game().userData.Rock, 80);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(IAPTool::Instance().m_PurchaseInProgress);
}

TEST_F(PurchaseTest, TappingBuyTwiceStartsOnePurchase) {
  game().IAPBuy(IAPProducts::rock80, nullptr);
  game().IAPBuy(IAPProducts::rock80, nullptr);
  Run(2);
  EXPECT_EQ(shop().purchases.size(), 1u);
  EXPECT_EQ(game().userData.Rock, 80);
}

TEST_F(PurchaseTest, BuyingBeforeTheStoreIsReadyOrAnUnknownProductStartsNothing) {
  pm::LogCapture log;
  IAPTool::Instance().BuyProductByID("com.quillbrook.panmire.global.unknown");
  EXPECT_TRUE(log.Contains("not found or is not available"));
  EXPECT_TRUE(shop().purchases.empty());
  EXPECT_FALSE(IAPTool::Instance().m_PurchaseInProgress);

  pm::ProcessState::Reset();
  pm::Services::InstallMemory(kNow);
  IAPTool::Instance().BuyProductByID(IAPProducts::rock80);
  EXPECT_TRUE(log.Contains("BuyProductID FAIL. Not initialized."));
}

TEST_F(PurchaseTest, RestoreIsNotOfferedOnThisPlatform) {
  pm::LogCapture log;
  IAPTool::Instance().RestorePurchases();
  EXPECT_TRUE(log.Contains("RestorePurchases FAIL. Not supported on this platform."));
}

}  // namespace
