#pragma once
#include <string>
#include <vector>

#include "platform/engine/Delegate.h"
#include "platform/services/Store.h"
#include "publisher/NormalSingleton.h"

// The game's client of the store's purchasing service: registers the product
// catalogue, starts purchases by id and turns the store's outcomes into one
// event, OnPurchaseDone(productId, success). A purchase granted or failed
// (not deferred) is over first: OnPurchaseOver.
class IAPTool : public NormalSingleton<IAPTool>, public pm::StoreListener {
 public:
  pm::Delegate<const std::string&, bool> OnPurchaseDone;
  pm::Delegate<> OnPurchaseOver;
  bool m_PurchaseInProgress = false;

  void Initialize();
  bool IsInitialized() const { return initialized_; }
  void BuyProductByID(const std::string& productId);
  void RestorePurchases();

  // --- the store's callbacks
  void OnInitialized(const std::vector<pm::StoreProduct>& products) override;
  void OnInitializeFailed(pm::StoreInitFailure reason) override;
  void ProcessPurchase(const std::string& productId) override;
  void OnPurchaseFailed(const std::string& productId, pm::PurchaseFailure reason) override;
  void OnDeferred(const std::string& productId) override;
  void OnTransactionsRestored(bool success);

 private:
  pm::Store* store_ = nullptr;
  bool initStarted_ = false;
  bool initialized_ = false;
};
