/*
 * Decides whether an interstitial request may show, by three rules in turn: enough earlier
 * requests, enough requests since the last pass, enough time since the last advert closed. The
 * first rule's counters live in the preferences and outlast a run, while the other counts and the
 * start time live in the object. Asking changes the counters, so CanShow should be called once for
 * each real request. StartTimer sets the moment from which the time rule measures.
 */
#include "publisher/OrvoInterstitialTimer.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "publisher/OrvoInnerParamKey.h"
#include "publisher/OrvoUtils.h"
#include "publisher/StaticOnlineParams.h"

namespace {
int Online(OrvoInnerParamKey key) { return StaticOnlineParams::Instance().GetOnlineInt(OrvoInnerParamKeyName(key)); }
float OnlineFloat(OrvoInnerParamKey key) {
  return StaticOnlineParams::Instance().GetOnlineFloat(OrvoInnerParamKeyName(key));
}
}  // namespace

// Compares the count before adding this request: with N = 2 the stored counts 0 and 1 are refused
// and the third request passes. With N = 0 the first one passes. A type other than IV1 and IV2
// counts nothing and gets false.
bool OrvoInterstitialTimer::CheckIfReachFirstNTimes(OrvoIVType _ivType) {
  bool reached = false;
  if (_ivType == OrvoIVType::IV1 || _ivType == OrvoIVType::IV2) {
    bool one = _ivType == OrvoIVType::IV1;
    const char* key = one ? "IV1ReachTimes" : "IV2ReachTimes";
    int r = OrvoUtils::GetPlayerPrefsIntByKey(key, 0);
    int n = Online(one ? OrvoInnerParamKey::IV1_PreTimesN : OrvoInnerParamKey::IV2_PreTimesN);
    reached = r >= n;
    if (!reached)
      pm::Log::Info(one ? "[OrvoInterstitialTimer]插屏，iv1, 触达次数不够。当前已触达插屏点次数："
                        : "[OrvoInterstitialTimer]插屏，IV2, 触达次数不够。当前已触达插屏点次数：",
                    r);
    else
      pm::Log::Info(one ? "[OrvoInterstitialTimer]插屏 IV1 触达次数够了, reachTimes01 : "
                        : "[OrvoInterstitialTimer]插屏 IV2 触达次数够了, reachTimes02 : ",
                    r, " ，需要达到次数:", n);
    // Counted on even after N is reached.
    OrvoUtils::SavePlayerPrefsIntByKeyValue(key, r + 1);
  }
  pm::Log::Info("[OrvoInterstitialTimer]Check 前N次不弹出插屏广告，是否到达N次了 ：", reached ? "True" : "False");
  return reached;
}

bool OrvoInterstitialTimer::CanShow(OrvoIVType _ivType) {
  if (!CheckIfReachFirstNTimes(_ivType)) {
    pm::Log::Info("[OrvoInterstitialTimer]Check 「前N次不展示插屏」 条件是否满足 : False，直接返回。不播插屏。");
    return false;
  }
  // MAX never gets past the first rule.
  bool one = _ivType == OrvoIVType::IV1;
  // A reference, so the increment and the reset below act on the chosen type's own counter.
  int& times = one ? IV1Times : IV2Times;
  // When this check answers true, the request skips the one-in-M rule and is not counted for it.
  if (!OrvoUtils::IfFirstCheckPlayerPrefs(one ? "HasFirstShowIV1" : "HasFirstShowIV2")) {
    // With M = 2 the first request gives 1 and is refused, the second gives 2 and goes on to the
    // time rule. If that refuses it, the next gives 3 and goes on as well.
    int c = ++times;
    int m = Online(one ? OrvoInnerParamKey::IV1_PerM : OrvoInnerParamKey::IV2_PerM);
    if (c < m) {
      pm::Log::Info(
          "[OrvoInterstitialTimer] Check 「2次插屏间隔次数」 条件是否满足：False，直接返回。不播插屏。当前次数：", c,
          " ", m);
      return false;
    }
    // Counted on until an interstitial passes the interval rule too.
    pm::Log::Info("[OrvoInterstitialTimer]达到间隔次数，可进行最小时间间隔检测。当前次数：", c, " ", m);
  }
  float l = OnlineFloat(one ? OrvoInnerParamKey::IV1_MinTimeL : OrvoInnerParamKey::IV2_MinTimeL);
  float now = pm::Time::time();
  float elapsed = now - startedTime;
  // Strictly more: with L = 10, exactly 10 seconds is still too soon. As startedTime begins at 0,
  // the rule also holds back the first seconds of engine time.
  bool passed = elapsed > l;
  pm::Log::Info("[OrvoInterstitialTimer] Check 「2次插屏最小间隔时间」 条件是否满足：", passed ? "True" : "False");
  pm::Log::Info("[OrvoInterstitialTimer] elapsed ", elapsed, " now ", now, " last start ", startedTime, " L ", l);
  if (passed) times = 0;
  return passed;
}

void OrvoInterstitialTimer::StartTimer() {
  startedTime = pm::Time::time();
  pm::Log::Info("[OrvoInterstitialTimer] 开始播插屏/激励视频，开始播广告计时:", startedTime);
}
