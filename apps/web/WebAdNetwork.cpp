#include "web/WebAdNetwork.h"

#include <emscripten.h>

#include "platform/engine/Log.h"
#include "platform/services/MainLoop.h"

namespace {

// The network of the running process state (a recorded session wraps it,
// so it is not always the services' own).
WebAdNetwork*& Live() {
  static WebAdNetwork* live = nullptr;
  return live;
}

// Tells the listener later, as the page would have.
void Later(pm::AdKind kind, pm::AdEvent event) {
  pm::MainLoop::Post(0, [kind, event] {
    if (WebAdNetwork* web = Live()) web->Deliver(kind, event);
  });
}

}  // namespace

WebAdNetwork::WebAdNetwork() { Live() = this; }

WebAdNetwork::~WebAdNetwork() {
  if (Live() == this) Live() = nullptr;
}

void WebAdNetwork::Load(pm::AdKind kind) {
  // The provider may be missing or throw: either way the load failed.
  int asked = EM_ASM_INT(
      {
        try {
          var ads = window.panmireAds;
          if (!ads || typeof ads.load != 'function') return 0;
          ads.load(UTF8ToString($0));
          return 1;
        } catch (e) {
          console.error('panmire: the advert provider failed to load: ' + e);
          return 0;
        }
      },
      pm::AdKindName(kind));
  if (!asked) {
    pm::Log::Warning("WebAdNetwork: the page has no working advert provider (window.panmireAds)");
    Later(kind, pm::AdEvent::LoadFailed);
  }
}

bool WebAdNetwork::IsReady(pm::AdKind kind) const {
  return EM_ASM_INT(
             {
               try {
                 var ads = window.panmireAds;
                 return ads && typeof ads.isReady == 'function' && ads.isReady(UTF8ToString($0)) ? 1 : 0;
               } catch (e) {
                 return 0;
               }
             },
             pm::AdKindName(kind)) != 0;
}

void WebAdNetwork::Show(pm::AdKind kind, const std::string& placement) {
  int asked = EM_ASM_INT(
      {
        try {
          var ads = window.panmireAds;
          if (!ads || typeof ads.show != 'function') return 0;
          ads.show(UTF8ToString($0), UTF8ToString($1));
          return 1;
        } catch (e) {
          console.error('panmire: the advert provider failed to show: ' + e);
          return 0;
        }
      },
      pm::AdKindName(kind), placement.c_str());
  if (!asked) Later(kind, pm::AdEvent::DisplayFailed);
}

extern "C" {

// The page's provider reports an event: kind 0 interstitial, 1 rewarded;
// event in the order of pm::AdEvent. Anything else is refused.
EMSCRIPTEN_KEEPALIVE void panmire_ad_event(int kind, int event) {
  if (kind < 0 || kind >= pm::kAdKinds || event < 0 || event > static_cast<int>(pm::AdEvent::Hidden)) {
    pm::Log::Warning("WebAdNetwork: the page reported an unknown advert event (", kind, ", ", event, "); ignored");
    return;
  }
  Later(static_cast<pm::AdKind>(kind), static_cast<pm::AdEvent>(event));
}

}  // extern "C"
