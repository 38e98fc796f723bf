#include "publisher/IAPTool.h"

#include "platform/engine/Log.h"
#include "platform/services/Services.h"
#include "publisher/IAPProducts.h"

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
  if (initialized_ || initStarted_) return;
  store_ = pm::Services::Get().store.get();
  if (!store_) {
    pm::Log::Error("IAP: no store service");
    return;
  }
  initStarted_ = true;
  store_->Initialize(IAPProducts::ProductDic(), std::weak_ptr<pm::StoreListener>(Shared()));
}

void IAPTool::OnInitialized(const std::vector<pm::StoreProduct>& products) {
  pm::Log::Info("IAP initialize Succeed!");
  initialized_ = true;
  for (const auto& p : products) pm::Log::Info(p.title, "|", p.priceText, "|", p.description, "|", p.currencyCode);
}

void IAPTool::OnInitializeFailed(pm::StoreInitFailure reason) {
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

void IAPTool::BuyProductByID(const std::string& productId) {
  if (!IsInitialized()) {
    pm::Log::Info("BuyProductID FAIL. Not initialized.");
    return;
  }
  if (m_PurchaseInProgress) return;
  const pm::StoreProduct* p = store_->FindProduct(productId);
  if (!p || !p->availableToPurchase) {
    pm::Log::Info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    return;
  }
  m_PurchaseInProgress = true;
  pm::Log::Info("Purchasing product asychronously: '", productId, "'");
  store_->InitiatePurchase(productId);
}

void IAPTool::ProcessPurchase(const std::string& productId) {
  m_PurchaseInProgress = false;
  OnPurchaseOver.Invoke();
  pm::Log::Info("Purchase OK: ", productId);
  OnPurchaseDone.Invoke(productId, true);
}

void IAPTool::OnPurchaseFailed(const std::string& productId, pm::PurchaseFailure reason) {
  m_PurchaseInProgress = false;
  OnPurchaseOver.Invoke();
  pm::Log::Info("Purchase failed: ", productId, " (", pm::PurchaseFailureName(reason), ")");
  OnPurchaseDone.Invoke(productId, false);
}

void IAPTool::OnDeferred(const std::string& productId) {
  // Still in progress: the store grants or fails it later.
  pm::Log::Info("Purchase deferred: ", productId);
  OnPurchaseDone.Invoke(productId, false);
}

void IAPTool::RestorePurchases() {
  if (!IsInitialized()) {
    pm::Log::Info("RestorePurchases FAIL. Not initialized.");
    return;
  }
#if defined(__APPLE__)
  pm::Log::Info("RestorePurchases started ...");
  store_->RestoreTransactions([](bool result) {
    pm::Log::Info("RestorePurchases continuing: ", result ? "True" : "False",
                  ". If no further messages, no purchases available to restore.");
  });
#else
  pm::Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = ", PlatformName());
#endif
}

void IAPTool::OnTransactionsRestored(bool success) {
  pm::Log::Info("Transactions restored : ", success ? "True" : "False");
}
