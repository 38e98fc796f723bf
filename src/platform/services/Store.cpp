/*
 * Simulates a purchasing service by handing its answers to the main loop with a delay; Later is
 * the one route to the listener. Initialize has to come first, as it stores the listener and the
 * product list, and products can be found only once its delayed success answer has run. A purchase
 * then ends as the current behaviour says, and a deferred one waits in a list until
 * ResolveDeferred settles it.
 */
#include "platform/services/Store.h"

#include <algorithm>

#include "platform/services/MainLoop.h"

namespace pm {

const char* PurchaseFailureName(PurchaseFailure f) {
  switch (f) {
    case PurchaseFailure::UserCancelled: return "UserCancelled";
    case PurchaseFailure::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailure::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailure::Unknown: return "Unknown";
  }
  // Reached only by a value outside the enum; leaving out a default case lets compilers warn about
  // an unhandled enumerator.
  return "?";
}

// Writes `out` only on a match, so the caller's value survives an unknown word. Matching is
// case-sensitive: "OK" is refused.
bool ParseStoreBehaviour(const std::string& text, StoreBehaviour& out) {
  if (text == "ok")
    out = StoreBehaviour::Ok;
  else if (text == "fail")
    out = StoreBehaviour::Fail;
  else if (text == "defer")
    out = StoreBehaviour::Defer;
  else if (text == "cancel")
    out = StoreBehaviour::Cancel;
  else
    return false;
  return true;
}

const char* StoreBehaviourName(StoreBehaviour b) {
  switch (b) {
    case StoreBehaviour::Ok: return "ok";
    case StoreBehaviour::Fail: return "fail";
    case StoreBehaviour::Defer: return "defer";
    case StoreBehaviour::Cancel: return "cancel";
  }
  return "?";
}

void StandInStore::Later(float delay, std::function<void(StoreListener&)> fn) {
  // life_ dies with the store, so an answer that comes due after the store is destroyed returns
  // before touching `this`.
  std::weak_ptr<int> alive = life_;
  MainLoop::Post(delay, [this, alive, fn = std::move(fn)] {
    if (alive.expired()) return;
    // The listener is looked up when the task runs, so one set by a later Initialize receives
    // answers already pending. If it is gone, fn is skipped together with its state changes, such
    // as adding to owned.
    if (auto l = listener_.lock()) fn(*l);
  });
}

void StandInStore::Initialize(const std::vector<ProductDefinition>& products, std::weak_ptr<StoreListener> listener) {
  listener_ = std::move(listener);
  if (initFails) {
    Later(initSeconds, [](StoreListener& l) { l.OnInitializeFailed(StoreInitFailure::PurchasingUnavailable); });
    return;
  }
  products_.clear();
  for (const auto& p : products) {
    StoreProduct sp;
    sp.id = p.id;
    sp.type = p.type;
    // Takes the part after the last dot: "game.coins.small" gives "small". Without a dot, rfind
    // returns npos and npos + 1 wraps to 0, so the whole id is used.
    sp.title = "Test product " + p.id.substr(p.id.rfind('.') + 1);
    sp.description = "Sold by the test store; nothing is charged.";
    sp.priceText = "$0.00";
    sp.currencyCode = "USD";
    products_.push_back(std::move(sp));
  }
  Later(initSeconds, [this](StoreListener& l) {
    // Set before the callback so that the listener can already find and buy products inside
    // OnInitialized.
    initialized_ = true;
    l.OnInitialized(products_);
  });
}

// The result points into products_, so an Initialize that rebuilds the list invalidates it.
const StoreProduct* StandInStore::FindProduct(const std::string& id) const {
  if (!initialized_) return nullptr;
  for (const auto& p : products_)
    if (p.id == id) return &p;
  return nullptr;
}

void StandInStore::InitiatePurchase(const std::string& id) {
  purchases.push_back(id);
  const StoreProduct* p = FindProduct(id);
  if (!p) {
    Later(purchaseSeconds, [id](StoreListener& l) { l.OnPurchaseFailed(id, PurchaseFailure::ProductUnavailable); });
    return;
  }
  // Copied out now because `p` may no longer be valid when the delayed answer runs.
  bool nonConsumable = p->type == ProductType::NonConsumable;
  // The behaviour is read at the time of the request, so changing it does not affect purchases
  // already pending.
  switch (behaviour) {
    case StoreBehaviour::Ok:
      Later(purchaseSeconds, [this, id, nonConsumable](StoreListener& l) {
        // The search keeps a non-consumable bought twice from being listed, and later restored,
        // twice.
        if (nonConsumable && std::find(owned.begin(), owned.end(), id) == owned.end()) owned.push_back(id);
        l.ProcessPurchase(id);
      });
      break;
    case StoreBehaviour::Fail:
      Later(purchaseSeconds, [id](StoreListener& l) { l.OnPurchaseFailed(id, PurchaseFailure::PaymentDeclined); });
      break;
    case StoreBehaviour::Cancel:
      Later(purchaseSeconds, [id](StoreListener& l) { l.OnPurchaseFailed(id, PurchaseFailure::UserCancelled); });
      break;
    case StoreBehaviour::Defer:
      Later(purchaseSeconds, [this, id](StoreListener& l) {
        deferred.push_back(id);
        l.OnDeferred(id);
      });
      break;
  }
}

void StandInStore::ResolveDeferred(const std::string& id, bool approve) {
  auto it = std::find(deferred.begin(), deferred.end(), id);
  if (it == deferred.end()) return;
  // Removed now rather than in the posted task, so a second call cannot settle the same entry
  // again. An id deferred twice has two entries and needs two calls.
  deferred.erase(it);
  const StoreProduct* p = FindProduct(id);
  bool nonConsumable = p && p->type == ProductType::NonConsumable;
  Later(0, [this, id, approve, nonConsumable](StoreListener& l) {
    if (!approve) {
      l.OnPurchaseFailed(id, PurchaseFailure::PaymentDeclined);
      return;
    }
    if (nonConsumable && std::find(owned.begin(), owned.end(), id) == owned.end()) owned.push_back(id);
    l.ProcessPurchase(id);
  });
}

void StandInStore::ReplayPurchase(const std::string& id) {
  Later(0, [id](StoreListener& l) { l.ProcessPurchase(id); });
}

void StandInStore::RestoreTransactions(std::function<void(bool)> done) {
  // A copy made at the time of the request: purchases completed during the wait are not replayed,
  // and changes to owned cannot disturb the loop. `done` is not called if the listener is gone,
  // since Later then drops the task.
  std::vector<std::string> replay = owned;
  Later(purchaseSeconds, [replay, done = std::move(done)](StoreListener& l) {
    for (const auto& id : replay) l.ProcessPurchase(id);
    if (done) done(true);
  });
}

}  // namespace pm
