/*
 * Simulates a platform store, from product registration to purchases, approvals and restores.
 * InitiatePurchase raises a single sheet; its answer fails the purchase, parks it in deferred, or
 * passes it to Grant, which records it in undelivered before Deliver hands it to the listener.
 * Changed writes the account lists to the state file and tells the observer. Initialize must come
 * first, since it sets the listener and the products, and FindProduct finds nothing until its
 * delayed answer has run. Listener calls are posted through Later, apart from Deliver, which is
 * itself reached from such a task.
 */
#include "platform/services/Store.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/MainLoop.h"

namespace pm {

const char* PurchaseFailureName(PurchaseFailure f) {
  switch (f) {
    case PurchaseFailure::UserCancelled: return "UserCancelled";
    case PurchaseFailure::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailure::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailure::Unknown: return "Unknown";
  }
  return "?";
}

namespace {
constexpr struct {
  const char* name;
  StoreBehaviour behaviour;
} kBehaviours[] = {{"ask", StoreBehaviour::Ask},
                   {"ok", StoreBehaviour::Ok},
                   {"fail", StoreBehaviour::Fail},
                   {"defer", StoreBehaviour::Defer},
                   {"cancel", StoreBehaviour::Cancel}};

// The account file is the store's own and small: anything bigger is not it.
constexpr JsonLimits kStateLimits{64 << 10, 4, 1000};

bool Has(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}
// Removes the first match only, which is enough because the code here checks Has before adding an
// id to a list.
void Drop(std::vector<std::string>& list, const std::string& id) {
  auto it = std::find(list.begin(), list.end(), id);
  if (it != list.end()) list.erase(it);
}
}  // namespace

bool ParseStoreBehaviour(const std::string& text, StoreBehaviour& out) {
  for (const auto& b : kBehaviours)
    if (text == b.name) {
      out = b.behaviour;
      return true;
    }
  return false;
}

const char* StoreBehaviourName(StoreBehaviour b) {
  for (const auto& k : kBehaviours)
    if (k.behaviour == b) return k.name;
  return "?";
}

// The path must be in place before LoadState reads it. The default constructor leaves it empty,
// which turns SaveState off.
StandInStore::StandInStore(std::filesystem::path stateFile) : stateFile_(std::move(stateFile)) { LoadState(); }

void StandInStore::LoadState() {
  JsonFileRead read = ReadJsonFile(stateFile_, kStateLimits);
  // No file yet means a new account, not an error.
  if (read.status == FileReadStatus::Missing) return;
  if (!read.ok() || !read.value.is_object()) {
    Log::Error("StandInStore: ", stateFile_.string(), " is ", read.ok() ? "not an object" : read.why,
               "; the test store starts with an empty account");
    long long stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Moves the unusable file out of the way, so that the next SaveState does not write over what
    // it held.
    KeepAside(stateFile_, stamp);
    return;
  }
  // Tolerates a partly wrong file: a missing or non-array entry leaves the list empty, and items
  // that are not strings or repeat are skipped. ["a", 3, "a"] loads as one "a".
  auto list = [&read](const char* key, std::vector<std::string>& out) {
    auto it = read.value.find(key);
    if (it == read.value.end() || !it->is_array()) return;
    for (const auto& v : *it)
      if (v.is_string() && !Has(out, v.get<std::string>())) out.push_back(v.get<std::string>());
  };
  list("owned", owned);
  list("deferred", deferred);
  list("undelivered", undelivered);
}

void StandInStore::SaveState() const {
  if (stateFile_.empty()) return;
  nlohmann::json j = {{"owned", owned}, {"deferred", deferred}, {"undelivered", undelivered}};
  std::string why;
  // A failed write is only logged; the lists in memory stay in force for this process.
  if (!WriteFileAtomically(stateFile_, j.dump(1) + "\n", &why))
    Log::Error("StandInStore: the test store's account could not be kept in ", stateFile_.string(), ": ", why);
}

void StandInStore::Changed() {
  // Saved before the observer hears of it, so a callback that changes the account again has its
  // newer state written last.
  SaveState();
  if (onChange) onChange();
}

// Runs `fn` only if both the store and the listener still exist when the delay ends; otherwise the
// call is dropped.
void StandInStore::Later(float delay, std::function<void(StoreListener&)> fn) {
  std::weak_ptr<int> alive = life_;
  MainLoop::Post(delay, [this, alive, fn = std::move(fn)] {
    if (alive.expired()) return;
    if (auto l = listener_.lock()) fn(*l);
  });
}

void StandInStore::Initialize(const std::vector<ProductDefinition>& products, std::weak_ptr<StoreListener> listener) {
  // Set before the initFails branch, because the failure too is reported through this listener.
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
    // Takes the part after the last dot: "shop.gems" gives "gems". Without a dot rfind returns
    // npos, and adding 1 wraps to 0, so the whole id is used.
    sp.title = "Test product " + p.id.substr(p.id.rfind('.') + 1);
    sp.description = "Sold by the test store; nothing is charged.";
    sp.priceText = "$0.00";
    sp.currencyCode = "USD";
    products_.push_back(std::move(sp));
  }
  Later(initSeconds, [this](StoreListener& l) {
    // Set before the callback, so the listener can already look products up from inside
    // OnInitialized.
    initialized_ = true;
    l.OnInitialized(products_);
    for (const auto& id : deferred) l.OnDeferred(id);
    // Approved while the game was away: the store tells it now.
    std::vector<std::string> waiting = undelivered;
    // Walks the copy, because Deliver erases each id from undelivered as it goes.
    for (const auto& id : waiting) Deliver(id);
  });
}

// The pointer leads into products_ and is good only until the next Initialize clears that list.
const StoreProduct* StandInStore::FindProduct(const std::string& id) const {
  if (!initialized_) return nullptr;
  for (const auto& p : products_)
    if (p.id == id) return &p;
  return nullptr;
}

void StandInStore::InitiatePurchase(const std::string& id) {
  // Refused requests are recorded as well, since this comes before the checks.
  purchases.push_back(id);
  const StoreProduct* p = FindProduct(id);
  if (!p || sheet_) {
    // Unknown, or another purchase is still on the sheet: the store says no.
    PurchaseFailure why = p ? PurchaseFailure::Unknown : PurchaseFailure::ProductUnavailable;
    Later(0, [id, why](StoreListener& l) { l.OnPurchaseFailed(id, why); });
    return;
  }
  sheet_ = StoreSheet{p->id, p->title, p->priceText};
  // Numbers the sheet so that an old timer cannot answer a newer one: if sheet 1 is declined by
  // hand and sheet 2 goes up, the timer of sheet 1 sees serial 2 and stops.
  int serial = ++sheetSerial_;
  Changed();
  if (behaviour == StoreBehaviour::Ask) return;
  std::weak_ptr<int> alive = life_;
  MainLoop::Post(purchaseSeconds, [this, alive, serial] {
    // Reads `behaviour` when the timer fires, not when the sheet went up; if it has become Ask by
    // then, the sheet simply stays.
    if (!alive.expired() && sheet_ && sheetSerial_ == serial) Answer(behaviour);
  });
}

void StandInStore::Answer(StoreBehaviour how) {
  switch (how) {
    case StoreBehaviour::Ask: break;
    case StoreBehaviour::Ok: Approve(); break;
    case StoreBehaviour::Defer: Pending(); break;
    case StoreBehaviour::Cancel: Decline(); break;
    case StoreBehaviour::Fail: {
      // Requires a sheet to be up, which the timer has checked. The id is copied out because the
      // reset destroys it.
      std::string id = sheet_->id;
      sheet_.reset();
      Changed();
      Later(0, [id](StoreListener& l) { l.OnPurchaseFailed(id, PurchaseFailure::PaymentDeclined); });
      break;
    }
  }
}

// Takes an approved purchase, from the sheet or from deferred. It is saved as undelivered before
// delivery is posted, so a process that ends in between finds it again at the next Initialize.
void StandInStore::Grant(const std::string& id) {
  const StoreProduct* p = FindProduct(id);
  if (p && p->type == ProductType::NonConsumable && !Has(owned, id)) owned.push_back(id);
  if (!Has(undelivered, id)) undelivered.push_back(id);
  Changed();
  Later(0, [this, id](StoreListener&) { Deliver(id); });
}

void StandInStore::Deliver(const std::string& id) {
  // One id can be queued twice, by Grant and by the loop in Initialize; the later call finds it
  // gone and does nothing.
  if (!Has(undelivered, id)) return;
  auto l = listener_.lock();
  // Without a listener the id stays in undelivered, to be offered again by a later Initialize.
  if (!l) return;
  // Called before the id is dropped: if the process dies during the grant, the saved account still
  // lists the purchase and it is delivered again. A listener must therefore cope with repeats.
  l->ProcessPurchase(id);
  // Returning confirmed it.
  Drop(undelivered, id);
  Changed();
}

bool StandInStore::Approve() {
  if (!sheet_) return false;
  std::string id = sheet_->id;
  sheet_.reset();
  Grant(id);
  return true;
}

bool StandInStore::Decline() {
  if (!sheet_) return false;
  std::string id = sheet_->id;
  sheet_.reset();
  Changed();
  Later(0, [id](StoreListener& l) { l.OnPurchaseFailed(id, PurchaseFailure::UserCancelled); });
  return true;
}

bool StandInStore::Pending() {
  if (!sheet_) return false;
  std::string id = sheet_->id;
  sheet_.reset();
  // Asking again for a product that already waits adds no second entry, though OnDeferred is still
  // sent.
  if (!Has(deferred, id)) deferred.push_back(id);
  Changed();
  Later(0, [id](StoreListener& l) { l.OnDeferred(id); });
  return true;
}

bool StandInStore::Complete(bool approve) {
  if (deferred.empty()) return false;
  std::string oldest = deferred.front();  // a copy: resolving it takes it off the list
  return ResolveDeferred(oldest, approve);
}

bool StandInStore::ResolveDeferred(const std::string& which, bool approve) {
  if (!Has(deferred, which)) return false;
  // `which` may refer to an element of deferred itself, and Drop would erase it while it is still
  // needed.
  const std::string id = which;
  Drop(deferred, id);
  if (approve) {
    // Grant does the saving, so the move from deferred to undelivered reaches the file in one
    // write.
    Grant(id);
  } else {
    Changed();
    Later(0, [id](StoreListener& l) { l.OnPurchaseFailed(id, PurchaseFailure::PaymentDeclined); });
  }
  return true;
}

// Goes straight to the listener without entering undelivered, so the account does not change.
void StandInStore::ReplayPurchase(const std::string& id) {
  Later(0, [id](StoreListener& l) { l.ProcessPurchase(id); });
}

void StandInStore::RestoreTransactions(std::function<void(bool)> done) {
  // A snapshot taken at the call: something bought during the delay is not part of this restore.
  std::vector<std::string> replay = owned;
  Later(purchaseSeconds, [replay, done = std::move(done)](StoreListener& l) {
    for (const auto& id : replay) l.ProcessPurchase(id);
    if (done) done(true);
  });
}

}  // namespace pm
