/*
 * Checks on a repeating timer whether to ask for an interstitial. Initialize adds the timer to
 * this node and leaves it paused; PauseTimer(false) or ActiveLogic(true) sets it going. A tick
 * tests the switch and the count, then the elapsed time, and if all pass it pauses the timer and
 * calls requestInterstitial.
 */
#include "publisher/AutoIntersititialManager.h"

#include <climits>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "publisher/FirebaseTool.h"
#include "publisher/OrvoAnalyticsManager.h"
#include "publisher/OrvoInnerParamKey.h"
#include "publisher/OrvoInterstitialTimer.h"
#include "publisher/OrvoUtils.h"
#include "publisher/TimerCounter.h"

namespace {
constexpr int kEventSent = 10000;
constexpr const char* kHasUploadEvent = "hasUploadEvent";

int Setting(OrvoInnerParamKey key) {
  return FirebaseTool::Instance().GetInt(std::string(OrvoInnerParamKeyName(key)), 0);
}
}  // namespace

void AutoIntersititialManager::Initialize() {
  TimerCounter* timer = node()->AddComponent<TimerCounter>();
  t = pm::Handle<TimerCounter>::From(timer);
  timer->StartTimer(
      [me = pm::Handle<AutoIntersititialManager>::From(this)] {
        if (AutoIntersititialManager* m = me.get()) m->AutoShowIntersititial();
      },
      kPeriod, INT_MAX, false);
  // Must come before PauseTimer, which returns early while mIsActive is false.
  mIsActive = true;
  // Runs once an advert has closed or failed (the status handlers resume it).
  PauseTimer(true);
}

void AutoIntersititialManager::ActiveLogic(bool pIsActive) {
  mIsActive = pIsActive;
  // Goes to the timer directly: PauseTimer would ignore the call once mIsActive is false.
  if (TimerCounter* timer = t.get()) timer->PauseTimer(!pIsActive);
}

void AutoIntersititialManager::PauseTimer(bool pPause) {
  // Resumes are ignored too, so a closing advert cannot restart a timer that ActiveLogic(false)
  // stopped.
  if (!mIsActive) return;
  if (TimerCounter* timer = t.get()) timer->PauseTimer(pPause);
}

void AutoIntersititialManager::AutoShowIntersititial() {
  int on = Setting(OrvoInnerParamKey::Auto_Show_IVSwitch_OnlineParam);
  // Comes before the switch test, so the settings are reported even when the switch is off.
  LogEvent();
  if (on == 0) return;
  int counts = Setting(OrvoInnerParamKey::Auto_Show_IV_Counts_OnlineParam);
  // A count of 0 drops this condition; with 3, the third show opens the way.
  if (counts == 0 || InterstitialShowCount >= counts) CanAutoShowIntersititial();
}

void AutoIntersititialManager::CanAutoShowIntersititial() {
  int minTime = Setting(OrvoInnerParamKey::Auto_Show_IV_MinTime_OnlineParam);
  OrvoInterstitialTimer& pacing = OrvoInterstitialTimer::Instance();
  if (pm::Time::time() - pacing.startedTime <= static_cast<float>(minTime)) return;
  // The timer's next round starts as this one ends; the advert, if one
  // shows, pauses it while it is on screen.
  if (TimerCounter* timer = t.get()) timer->PauseTimer(true);
  if (requestInterstitial)
    requestInterstitial();
  else
    pm::Log::Error("[AutoIntersititialManager] nothing to ask for an interstitial");
}

void AutoIntersititialManager::LogEvent() {
  if (OrvoUtils::GetPlayerPrefsIntByKey(kHasUploadEvent, 0) == kEventSent) return;
  // Switch 1, count 3 and time 30 give "AUTO_1_3_30".
  std::string name = "AUTO_" + std::to_string(Setting(OrvoInnerParamKey::Auto_Show_IVSwitch_OnlineParam)) + "_" +
                     std::to_string(Setting(OrvoInnerParamKey::Auto_Show_IV_Counts_OnlineParam)) + "_" +
                     std::to_string(Setting(OrvoInnerParamKey::Auto_Show_IV_MinTime_OnlineParam));
  OrvoAnalyticsManager::LogEventByUmeng(name);
  OrvoUtils::SavePlayerPrefsIntByKeyValue(kHasUploadEvent, kEventSent);
}
