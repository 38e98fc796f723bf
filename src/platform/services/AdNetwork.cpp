/*
 * Gives advert kinds and events fixed text names, as string literals the caller must not free.
 */
#include "platform/services/AdNetwork.h"

namespace pm {

const char* AdKindName(AdKind kind) { return kind == AdKind::Rewarded ? "rewarded" : "interstitial"; }

const char* AdEventName(AdEvent event) {
  switch (event) {
    case AdEvent::Loaded: return "loaded";
    case AdEvent::LoadFailed: return "loadFailed";
    case AdEvent::Displayed: return "displayed";
    case AdEvent::DisplayFailed: return "displayFailed";
    case AdEvent::Clicked: return "clicked";
    case AdEvent::Rewarded: return "rewarded";
    case AdEvent::Hidden: return "hidden";
  }
  // Reached only by a value outside the enum; leaving out `default` lets compilers warn about an
  // unnamed event.
  return "?";
}

}  // namespace pm
