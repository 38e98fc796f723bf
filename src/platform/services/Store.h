#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pm {

enum class ProductType { Consumable, NonConsumable };

// What the game registers with the store.
struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
};

// What the store answers about a product.
struct StoreProduct {
  std::string id;
  ProductType type = ProductType::Consumable;
  bool availableToPurchase = true;
  std::string title, description, priceText, currencyCode;
};

enum class StoreInitFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailure { UserCancelled, PaymentDeclined, ProductUnavailable, Unknown };
const char* PurchaseFailureName(PurchaseFailure f);

// The game's side of the purchasing service; all calls arrive on the main loop.
class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized(const std::vector<StoreProduct>& products) = 0;
  virtual void OnInitializeFailed(StoreInitFailure reason) = 0;
  // A purchase to grant (also one the store reports again); the listener
  // confirms it by returning.
  virtual void ProcessPurchase(const std::string& productId) = 0;
  virtual void OnPurchaseFailed(const std::string& productId, PurchaseFailure reason) = 0;
  // Waiting for approval; granted later through ProcessPurchase or failed.
  virtual void OnDeferred(const std::string& productId) = 0;
};

// The platform store's purchasing service.
class Store {
 public:
  virtual ~Store() = default;
  virtual void Initialize(const std::vector<ProductDefinition>& products, std::weak_ptr<StoreListener> listener) = 0;
  virtual const StoreProduct* FindProduct(const std::string& id) const = 0;
  virtual void InitiatePurchase(const std::string& id) = 0;
  // Replays owned non-consumables through ProcessPurchase; `done` gets the result.
  virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

// How the stand-in store answers a purchase: ok (bought), fail (payment
// declined), defer (waits for approval), cancel (the player cancels).
enum class StoreBehaviour { Ok, Fail, Defer, Cancel };
bool ParseStoreBehaviour(const std::string& text, StoreBehaviour& out);
const char* StoreBehaviourName(StoreBehaviour b);

// The test store: every registered product is on sale; each purchase takes
// `purchaseSeconds` (the confirmation sheet) and ends as `behaviour` says.
class StandInStore : public Store {
 public:
  StoreBehaviour behaviour = StoreBehaviour::Ok;
  bool initFails = false;
  float initSeconds = 0.2f;
  float purchaseSeconds = 1.0f;

  std::vector<std::string> purchases;  // ids asked for, in order
  std::vector<std::string> owned;      // non-consumables bought
  std::vector<std::string> deferred;   // waiting for approval

  void Initialize(const std::vector<ProductDefinition>& products, std::weak_ptr<StoreListener> listener) override;
  const StoreProduct* FindProduct(const std::string& id) const override;
  void InitiatePurchase(const std::string& id) override;
  void RestoreTransactions(std::function<void(bool)> done) override;

  // A deferred purchase is approved (granted) or declined.
  void ResolveDeferred(const std::string& id, bool approve);
  // The store reports a purchase again (a non-consumable replayed on start).
  void ReplayPurchase(const std::string& id);
  bool initialized() const { return initialized_; }

 private:
  void Later(float delay, std::function<void(StoreListener&)> fn);
  std::vector<StoreProduct> products_;
  std::weak_ptr<StoreListener> listener_;
  bool initialized_ = false;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace pm
