#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Store.h"

// The store of the web build: the page's store provider object
// (window.panmireStore: init, buy, finish and restore), which reports back
// through panmire_store_event. Replacing that one object on the page plugs
// in a web portal's own payment SDK; the page's default is a marked test
// store with a confirmation sheet.
class WebStore : public pm::Store {
 public:
  void Initialize(const std::vector<pm::ProductDefinition>& products,
                  std::weak_ptr<pm::StoreListener> listener) override;
  const pm::StoreProduct* FindProduct(const std::string& id) const override;
  void InitiatePurchase(const std::string& id) override;
  bool SupportsRestore() const override { return true; }
  void RestoreTransactions(std::function<void(bool)> done) override;
  pm::StoreView View() const override;

  // An event the page reported (on the main loop): ready, initFailed,
  // purchased, failed, deferred, restored, sheet, account.
  void Deliver(const std::string& event, const std::string& id, const std::string& text);

 private:
  std::vector<pm::ProductDefinition> defined_;
  std::vector<pm::StoreProduct> products_;
  std::weak_ptr<pm::StoreListener> listener_;
  std::function<void(bool)> restoreDone_;
  bool initialized_ = false;
  std::optional<pm::StoreSheet> sheet_;
  std::vector<std::string> pending_, owned_;
};
