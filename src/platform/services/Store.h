#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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
  // A purchase to grant (also one the store reports again: a replay, a
  // restore, one approved while the game was closed); the listener confirms
  // it by returning, and the store forgets it only then.
  virtual void ProcessPurchase(const std::string& productId) = 0;
  virtual void OnPurchaseFailed(const std::string& productId, PurchaseFailure reason) = 0;
  // Waiting for approval; granted later through ProcessPurchase or failed.
  virtual void OnDeferred(const std::string& productId) = 0;
};

// A purchase on a store's confirmation sheet.
struct StoreSheet {
  std::string id, title, priceText;
};

// What a store shows of itself (the dump): the sheet up now, the purchases
// waiting for approval and the non-consumables owned.
struct StoreView {
  std::optional<StoreSheet> sheet;
  std::vector<std::string> pending, owned;
};

// The platform store's purchasing service.
class Store {
 public:
  virtual ~Store() = default;
  virtual void Initialize(const std::vector<ProductDefinition>& products, std::weak_ptr<StoreListener> listener) = 0;
  virtual const StoreProduct* FindProduct(const std::string& id) const = 0;
  virtual void InitiatePurchase(const std::string& id) = 0;
  // Whether this store can replay earlier purchases.
  virtual bool SupportsRestore() const = 0;
  // Replays owned non-consumables through ProcessPurchase; `done` gets the result.
  virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
  virtual StoreView View() const = 0;
};

// How the test store answers a purchase: ask (its confirmation sheet waits
// for the player), or after `purchaseSeconds` on its own: ok (bought), fail
// (payment declined), defer (waits for approval), cancel (the player cancels).
enum class StoreBehaviour { Ask, Ok, Fail, Defer, Cancel };
bool ParseStoreBehaviour(const std::string& text, StoreBehaviour& out);
const char* StoreBehaviourName(StoreBehaviour b);

// The test store. Every registered product is on sale and nothing is
// charged. A purchase puts a confirmation sheet up (a shell draws it through
// `onChange`), answered by the player (Approve, Decline, Pending) or, unless
// `behaviour` is Ask, by itself. A pending purchase waits until it is
// completed (Complete). Like a real store it keeps its account: what is
// owned, what waits for approval and what was approved but not yet taken by
// the game, in `stateFile` when there is one (so a restart finds them; what
// was approved and not taken is delivered again once the store is ready).
class StandInStore : public Store {
 public:
  StoreBehaviour behaviour = StoreBehaviour::Ask;
  bool initFails = false;
  float initSeconds = 0.2f;
  float purchaseSeconds = 1.0f;

  std::vector<std::string> purchases;    // ids asked for, in order (this process)
  std::vector<std::string> owned;        // non-consumables bought
  std::vector<std::string> deferred;     // waiting for approval, oldest first
  std::vector<std::string> undelivered;  // approved, not yet taken by the game
  // Called whenever the sheet or the account changes.
  std::function<void()> onChange;

  StandInStore() = default;
  // An account kept in `stateFile` (read now; an unreadable file is logged and set aside).
  explicit StandInStore(std::filesystem::path stateFile);

  void Initialize(const std::vector<ProductDefinition>& products, std::weak_ptr<StoreListener> listener) override;
  const StoreProduct* FindProduct(const std::string& id) const override;
  void InitiatePurchase(const std::string& id) override;
  bool SupportsRestore() const override { return true; }
  void RestoreTransactions(std::function<void(bool)> done) override;
  StoreView View() const override { return {sheet_, deferred, owned}; }

  const std::optional<StoreSheet>& sheet() const { return sheet_; }
  // The player's answer on the sheet; false when no sheet is up.
  bool Approve();
  bool Decline();
  bool Pending();
  // The oldest pending purchase is approved (granted) or declined; false when none waits.
  bool Complete(bool approve = true);
  // That pending purchase is approved or declined; false when it does not wait.
  bool ResolveDeferred(const std::string& id, bool approve);
  // The store reports a purchase again (a non-consumable replayed on start).
  void ReplayPurchase(const std::string& id);
  bool initialized() const { return initialized_; }

 private:
  void Later(float delay, std::function<void(StoreListener&)> fn);
  void Answer(StoreBehaviour how);
  void Grant(const std::string& id);
  void Deliver(const std::string& id);
  void Changed();
  void LoadState();
  void SaveState() const;
  std::vector<StoreProduct> products_;
  std::weak_ptr<StoreListener> listener_;
  bool initialized_ = false;
  std::optional<StoreSheet> sheet_;
  int sheetSerial_ = 0;
  std::filesystem::path stateFile_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace pm
