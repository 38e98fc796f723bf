#pragma once
#include "publisher/OrvoIVType.h"
#include "publisher/SceneSingleton.h"

// Interstitial pacing, per type: the first N requests show nothing, then
// one request in M may show, and only once more than L seconds of engine
// time have passed since the last interstitial or rewarded advert closed
// (N, M and L are online parameters).
class OrvoInterstitialTimer : public PXNSingleton<OrvoInterstitialTimer> {
 public:
  static constexpr const char* kTypeName = "OrvoInterstitialTimer";
  int IV1Times = 0;  // requests since the last one of that type that passed
  int IV2Times = 0;
  float startedTime = 0;  // engine time when the last advert closed

  bool CanShow(OrvoIVType _ivType);
  // The first-N rule (and counts this request).
  bool CheckIfReachFirstNTimes(OrvoIVType _ivType);
  // An advert closed now.
  void StartTimer();
};
