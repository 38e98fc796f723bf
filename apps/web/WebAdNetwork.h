#pragma once
#include <string>

#include "platform/services/AdNetwork.h"

// The advert service of the web build: the page's advert provider object
// (window.panmireAds: load, isReady and show by kind), which reports back
// through panmire_ad_event. Replacing that one object on the page plugs in
// a web portal's own advert SDK.
class WebAdNetwork : public pm::AdNetwork {
 public:
  WebAdNetwork();
  ~WebAdNetwork() override;
  void Load(pm::AdKind kind) override;
  bool IsReady(pm::AdKind kind) const override;
  void Show(pm::AdKind kind, const std::string& placement) override;
  // An event the page reported, passed on (on the main loop).
  void Deliver(pm::AdKind kind, pm::AdEvent event) { Emit(kind, event); }
};
