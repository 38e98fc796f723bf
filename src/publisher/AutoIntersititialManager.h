#pragma once
#include "publisher/SceneSingleton.h"

// The advert layer's own automatic interstitials. The game switches them off
// at start-up and paces interstitials itself; their timer arrives with the
// advert layer.
class AutoIntersititialManager : public QZSingleton<AutoIntersititialManager> {
 public:
  static constexpr const char* kTypeName = "AutoIntersititialManager";
  int InterstitialShowCount = 0;
  bool mIsActive = false;

  void ActiveLogic(bool pIsActive) { mIsActive = pIsActive; }
};
