/*
 * Takes a purchase from a buy request through the store to the events that listeners hear.
 * Initialize registers the catalogue with the store and hands it this object as the listener; no
 * purchase or restore is accepted until OnInitialized has run. A started purchase holds a single
 * slot, kept in m_PurchaseInProgress and current_, until the store reports it granted, failed or
 * deferred. Outcomes for other products pass through the same callbacks without touching that
 * slot.
 */
#include "publisher/IAPTool.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Services.h"
#include "publisher/IAPProducts.h"
#include "publisher/TestStoreSheet.h"

namespace {
const char* PlatformName() {
#if defined(__EMSCRIPTEN__)
  return "WebGLPlayer";
#elif defined(__APPLE__)
  return "OSXPlayer";
#elif defined(_WIN32)
  return "WindowsPlayer";
#else
  return "LinuxPlayer";
#endif
}
}  // namespace

void IAPTool::Initialize() {
  // A repeat call does nothing while an attempt is running or after one has succeeded. A missing
  // store leaves both flags false, so a later call can try again.
  if (initialized_ || initStarted_) return;
  store_ = pm::Services::Get().store.get();
  if (!store_) {
    pm::Log::Error("IAP: no store service");
    return;
  }
  initStarted_ = true;
  // The test store shows its sheet where something is drawn.
  if (pm::StandInStore* test = pm::Services::standInStore(); test && pm::Engine::Current())
    TestStoreSheet::Attach(*test);
  store_->Initialize(IAPProducts::ProductDic(), std::weak_ptr<pm::StoreListener>(Shared()));
}

void IAPTool::OnInitialized(const std::vector<pm::StoreProduct>& products) {
  pm::Log::Info("IAP initialize Succeed!");
  initialized_ = true;
  for (const auto& p : products) pm::Log::Info(p.title, "|", p.priceText, "|", p.description, "|", p.currencyCode);
}

void IAPTool::OnInitializeFailed(pm::StoreInitFailure reason) {
  // Clearing the flag lets a later Initialize make a new attempt; nothing here retries by itself.
  initStarted_ = false;
  switch (reason) {
    case pm::StoreInitFailure::PurchasingUnavailable:
      pm::Log::Info("Billing disabled! Ask the user if billing is disabled in device settings.");
      break;
    case pm::StoreInitFailure::NoProductsAvailable:
      pm::Log::Info("No products available for purchase! Developer configuration error; check product metadata!");
      break;
    case pm::StoreInitFailure::AppNotKnown:
      pm::Log::Error("Is your App correctly uploaded on the relevant publisher console?");
      break;
  }
}

IAPTool::Start IAPTool::BuyProductByID(const std::string& productId) {
  if (!IsInitialized()) {
    pm::Log::Info("BuyProductID FAIL. Not initialized.");
    return Start::NotReady;
  }
  if (m_PurchaseInProgress) return Start::Busy;
  // A product waiting for approval is refused even though the slot is free, so the same item is
  // not requested twice.
  if (std::find(deferred_.begin(), deferred_.end(), productId) != deferred_.end()) {
    pm::Log::Info("BuyProductID: '", productId, "' already waits for approval");
    return Start::AlreadyPending;
  }
  const pm::StoreProduct* p = store_->FindProduct(productId);
  if (!p || !p->availableToPurchase) {
    pm::Log::Info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    return Start::Unavailable;
  }
  // The slot is filled before the store is called, because an outcome reported from inside that
  // call would otherwise find nothing for EndCurrent to end.
  m_PurchaseInProgress = true;
  current_ = productId;
  pm::Log::Info("Purchasing product asychronously: '", productId, "'");
  store_->InitiatePurchase(productId);
  return Start::Started;
}

void IAPTool::EndCurrent(const std::string& productId) {
  // With the 80-gem pack in the slot, a replayed no-ads purchase returns here: the slot stays
  // held, yet its OnPurchaseDone is still raised by the caller.
  if (!m_PurchaseInProgress || productId != current_) return;
  // The slot is emptied before the event, so a listener may start the next purchase from inside
  // OnPurchaseOver.
  m_PurchaseInProgress = false;
  current_.clear();
  OnPurchaseOver.Invoke();
}

void IAPTool::ProcessPurchase(const std::string& productId) {
  deferred_.erase(std::remove(deferred_.begin(), deferred_.end(), productId), deferred_.end());
  EndCurrent(productId);
  pm::Log::Info("Purchase OK: ", productId);
  OnPurchaseDone.Invoke(productId, true);
}

void IAPTool::OnPurchaseFailed(const std::string& productId, pm::PurchaseFailure reason) {
  deferred_.erase(std::remove(deferred_.begin(), deferred_.end(), productId), deferred_.end());
  EndCurrent(productId);
  pm::Log::Info("Purchase failed: ", productId, " (", pm::PurchaseFailureName(reason), ")");
  OnPurchaseDone.Invoke(productId, false);
}

void IAPTool::OnDeferred(const std::string& productId) {
  // It waits for someone's approval, which may take days: other purchases may go ahead meanwhile.
  pm::Log::Info("Purchase deferred: ", productId);
  // A product reported as deferred twice keeps its first place, which preserves the oldest-first
  // order.
  if (std::find(deferred_.begin(), deferred_.end(), productId) == deferred_.end()) deferred_.push_back(productId);
  EndCurrent(productId);
  OnPurchaseDeferred.Invoke(productId);
}

void IAPTool::RestorePurchases() {
  if (!IsInitialized()) {
    pm::Log::Info("RestorePurchases FAIL. Not initialized.");
    return;
  }
  if (!store_->SupportsRestore()) {
    pm::Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = ", PlatformName());
    return;
  }
  pm::Log::Info("RestorePurchases started ...");
  // The store may hold the callback for long, so it gets a weak link: if the tool is gone by then,
  // the result is logged and no event is raised.
  std::weak_ptr<IAPTool> me = Shared();
  store_->RestoreTransactions([me](bool result) {
    pm::Log::Info("RestorePurchases continuing: ", result ? "True" : "False",
                  ". If no further messages, no purchases available to restore.");
    if (auto tool = me.lock()) tool->OnTransactionsRestored(result);
  });
}

void IAPTool::OnTransactionsRestored(bool success) {
  pm::Log::Info("Transactions restored : ", success ? "True" : "False");
  OnRestoreDone.Invoke(success);
}
