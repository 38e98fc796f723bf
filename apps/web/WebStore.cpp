/*
 * Turns store calls into calls on the page's provider object, and the page's events into listener
 * calls. A request learns at once only whether the provider could be called; the outcome comes
 * later through panmire_store_event, is posted to the main loop and ends in Deliver. When the
 * provider cannot be called, a failure event made here takes the same posted route, so callers get
 * no answer from inside their own call. Initialize has to come first, as the ready event matches
 * the page's list against the definitions it stored.
 */
#include "web/WebStore.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/MainLoop.h"
#include "platform/services/Services.h"

namespace {

// What the page says is outside input: small, flat, and checked.
constexpr pm::JsonLimits kPageLimits{64 << 10, 4, 1000};

// The store is looked up when the task runs, not when it is posted, so the event goes to whichever
// store is current then, or nowhere if that is not a WebStore.
void Later(std::string event, std::string id, std::string text) {
  pm::MainLoop::Post(0, [event = std::move(event), id = std::move(id), text = std::move(text)] {
    if (auto* web = dynamic_cast<WebStore*>(pm::Services::Get().store.get())) web->Deliver(event, id, text);
  });
}

// Calls window.panmireStore[method](arg); false when the page has no working provider.
bool Ask(const char* method, const std::string& arg) {
  // A result of 1 means the method was found and did not throw, not that the purchase or restore
  // worked.
  return EM_ASM_INT(
             {
               try {
                 var store = window.panmireStore;
                 var m = UTF8ToString($0);
                 if (!store || typeof store[m] != 'function') return 0;
                 store[m](UTF8ToString($1));
                 return 1;
               } catch (e) {
                 console.error('panmire: the store provider failed: ' + e);
                 return 0;
               }
             },
             method, arg.c_str()) != 0;
}

std::vector<std::string> Ids(const nlohmann::json& j, const char* key) {
  std::vector<std::string> out;
  if (auto it = j.find(key); it != j.end() && it->is_array())
    for (const auto& v : *it)
      if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

std::string Field(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

pm::PurchaseFailure Reason(const std::string& text) {
  if (text == "cancelled") return pm::PurchaseFailure::UserCancelled;
  if (text == "declined") return pm::PurchaseFailure::PaymentDeclined;
  if (text == "unavailable") return pm::PurchaseFailure::ProductUnavailable;
  return pm::PurchaseFailure::Unknown;
}

}  // namespace

void WebStore::Initialize(const std::vector<pm::ProductDefinition>& products,
                          std::weak_ptr<pm::StoreListener> listener) {
  listener_ = std::move(listener);
  defined_ = products;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& p : products)
    list.push_back({{"id", p.id}, {"type", p.type == pm::ProductType::NonConsumable ? "nonConsumable" : "consumable"}});
  if (!Ask("init", list.dump())) {
    pm::Log::Warning("WebStore: the page has no working store provider (window.panmireStore)");
    Later("initFailed", "", "");
  }
}

// The pointer leads into products_, which a later ready event rebuilds, so it must not be kept
// across one.
const pm::StoreProduct* WebStore::FindProduct(const std::string& id) const {
  if (!initialized_) return nullptr;
  for (const auto& p : products_)
    if (p.id == id) return &p;
  return nullptr;
}

void WebStore::InitiatePurchase(const std::string& id) {
  if (!Ask("buy", id)) Later("failed", id, "unavailable");
}

void WebStore::RestoreTransactions(std::function<void(bool)> done) {
  restoreDone_ = std::move(done);
  if (!Ask("restore", "")) Later("restored", "", "false");
}

pm::StoreView WebStore::View() const { return {sheet_, pending_, owned_}; }

void WebStore::Deliver(const std::string& event, const std::string& id, const std::string& text) {
  auto listener = listener_.lock();
  if (event == "ready") {
    nlohmann::json list;
    std::string why;
    if (!pm::ParseJsonBounded(text, kPageLimits, list, why) || !list.is_array()) {
      pm::Log::Error("WebStore: the store provider's products are not a list (", why, ")");
      if (listener) listener->OnInitializeFailed(pm::StoreInitFailure::NoProductsAvailable);
      return;
    }
    products_.clear();
    // Only what the game registered is for sale, whatever the page lists.
    for (const auto& def : defined_)
      for (const auto& p : list)
        if (p.is_object() && Field(p, "id") == def.id) {
          // The type is the game's own; a text the page omits or sends as a number becomes empty.
          products_.push_back({def.id, def.type, true, Field(p, "title"), Field(p, "description"), Field(p, "price"),
                               Field(p, "currency")});
          // The first match wins, so an id the page lists twice still gives one product; a
          // registered id it leaves out gives none.
          break;
        }
    initialized_ = true;
    if (listener) listener->OnInitialized(products_);
  } else if (event == "initFailed") {
    if (listener) listener->OnInitializeFailed(pm::StoreInitFailure::PurchasingUnavailable);
  } else if (event == "purchased") {
    // With no listener the purchase is not finished, so the page is not told to forget it.
    if (!listener) return;
    listener->ProcessPurchase(id);
    // Taken: the page may forget it.
    Ask("finish", id);
  } else if (event == "failed") {
    if (listener) listener->OnPurchaseFailed(id, Reason(text));
  } else if (event == "deferred") {
    if (listener) listener->OnDeferred(id);
  } else if (event == "restored") {
    // The member is emptied before the call, so the callback can start another restore without its
    // new callback being wiped, and a repeated event calls nothing.
    auto done = std::move(restoreDone_);
    restoreDone_ = nullptr;
    if (done) done(text == "true");
  } else if (event == "sheet") {
    // An id that matches no product just closes the sheet, as does any id before the products are
    // ready.
    sheet_.reset();
    if (const pm::StoreProduct* p = FindProduct(id)) sheet_ = pm::StoreSheet{p->id, p->title, p->priceText};
  } else if (event == "account") {
    nlohmann::json j;
    std::string why;
    if (pm::ParseJsonBounded(text, kPageLimits, j, why) && j.is_object()) {
      // Both lists are replaced, and a missing key empties its list: {"owned":["a"]} leaves
      // pending_ empty and owned_ holding a. A text that does not parse changes neither.
      pending_ = Ids(j, "pending");
      owned_ = Ids(j, "owned");
    }
  } else {
    pm::Log::Warning("WebStore: the page reported an unknown store event \"", event, "\"; ignored");
  }
}

extern "C" {

// The page's store provider reports an event; anything long is refused.
EMSCRIPTEN_KEEPALIVE void panmire_store_event(const char* event, const char* id, const char* text) {
  // The page's buffers are copied here because the event is handled after this call returns; a
  // null pointer counts as an empty text.
  std::string e = event ? event : "", i = id ? id : "", t = text ? text : "";
  if (e.size() > 32 || i.size() > 256 || t.size() > kPageLimits.maxBytes) {
    pm::Log::Warning("WebStore: the page reported an oversized store event; ignored");
    return;
  }
  Later(std::move(e), std::move(i), std::move(t));
}

}  // extern "C"
