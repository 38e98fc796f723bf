#pragma once
#include <functional>

#include "platform/engine/Handle.h"
#include "publisher/SceneSingleton.h"

class TimerCounter;

// The advert layer's own automatic interstitials: every 3 seconds while
// active and not paused, an interstitial is asked for when the online
// switch is on, enough interstitials have been shown and enough time has
// passed since the last advert closed. The game switches them off at
// start-up and paces interstitials itself.
class AutoIntersititialManager : public QZSingleton<AutoIntersititialManager> {
 public:
  static constexpr const char* kTypeName = "AutoIntersititialManager";
  static constexpr float kPeriod = 3.0f;
  int InterstitialShowCount = 0;
  pm::Handle<TimerCounter> t;
  bool mIsActive = false;
  // How an automatic interstitial is asked for (set by the facade's
  // implementation: through the interstitial pacing).
  std::function<void()> requestInterstitial;

  void Initialize();
  void ActiveLogic(bool pIsActive);
  void PauseTimer(bool pPause);
  void AutoShowIntersititial();
  void CanAutoShowIntersititial();
  // The automatic-interstitial settings, once per install.
  void LogEvent();

 protected:
  void OnInstanceCreate() override { Initialize(); }
};
