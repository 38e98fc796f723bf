#pragma once
#include <string>
#include <vector>

#include "platform/engine/Delegate.h"
#include "platform/services/Store.h"
#include "publisher/NormalSingleton.h"

// The game's client of the store's purchasing service: registers the product
// catalogue, starts purchases by id and turns the store's outcomes into
// events. One purchase is on its way at a time; a purchase waiting for
// approval (deferred) does not hold the way: its outcome comes later, maybe
// after a restart.
class IAPTool : public NormalSingleton<IAPTool>, public pm::StoreListener {
 public:
  // What a buy request did.
  enum class Start { Started, NotReady, Busy, Unavailable, AlreadyPending };

  // Every outcome: granted (true) or failed (false), for any product the
  // store reports, started here or not (replays, restores, late approvals).
  pm::Delegate<const std::string&, bool> OnPurchaseDone;
  // The purchase started here is over (granted, failed or deferred): raised
  // before OnPurchaseDone and OnPurchaseDeferred.
  pm::Delegate<> OnPurchaseOver;
  // A purchase waits for approval.
  pm::Delegate<const std::string&> OnPurchaseDeferred;
  // A restore ended (true: the store replayed what it had).
  pm::Delegate<bool> OnRestoreDone;
  bool m_PurchaseInProgress = false;

  void Initialize();
  bool IsInitialized() const { return initialized_; }
  Start BuyProductByID(const std::string& productId);
  // Replays earlier purchases through ProcessPurchase where the store can.
  void RestorePurchases();
  // Purchases waiting for approval, oldest first.
  const std::vector<std::string>& deferred() const { return deferred_; }

  // --- the store's callbacks
  void OnInitialized(const std::vector<pm::StoreProduct>& products) override;
  void OnInitializeFailed(pm::StoreInitFailure reason) override;
  void ProcessPurchase(const std::string& productId) override;
  void OnPurchaseFailed(const std::string& productId, pm::PurchaseFailure reason) override;
  void OnDeferred(const std::string& productId) override;
  void OnTransactionsRestored(bool success);

 private:
  // The purchase started here is over if it is `productId`.
  void EndCurrent(const std::string& productId);
  pm::Store* store_ = nullptr;
  bool initStarted_ = false;
  bool initialized_ = false;
  std::string current_;  // the purchase on its way
  std::vector<std::string> deferred_;
};
