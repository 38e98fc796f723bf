#pragma once
#include <functional>
#include <memory>
#include <string>

#include "publisher/IPXNSDK.h"
#include "publisher/SceneSingleton.h"

// The game's one facade to the publisher's advert, analytics and
// remote-configuration services. All callbacks arrive on the main loop.
class PXNSDKManager : public PXNSingleton<PXNSDKManager> {
 public:
  static constexpr const char* kTypeName = "PXNSDKManager";
  std::unique_ptr<IPXNSDK> m_sdkInterface;

  // Starts the services; `_initCallback` runs during the call, before the
  // purchase client and the remote configuration are started.
  void InitSDK(std::function<void()> _initCallback);
  void PlayRewardAd(const std::string& _adPos, std::function<void(bool)> _rewardCallback,
                    std::function<void()> _playFailedCallback);
  void PlayInterstitialAd(const std::string& _adPos, std::function<void()> _callback,
                          Orvo::OrvoSDKManager::IVType _IvType);
  bool IsReadyInterstitialAd() { return m_sdkInterface->IsReadyInterstitialAd(); }
  bool IsReadyRewardAd() { return m_sdkInterface->IsReadyRewardAd(); }
  // Remote parameter; the built-in table answers until remote values
  // arrive, whatever `_default` says.
  std::string GetConfigStr(const std::string& _key, const std::string& _default);
  int GetConfigInt(const std::string& _key, int _default);
  bool GetConfigBool(const std::string& _key, bool _default);
  // Analytics events; one with a blank name, key or value is dropped.
  void LogEvent(const std::string& _eventSort);
  void LogEvent(const std::string& _eventSort, const std::string& _key, const std::string& _value);
  void LogEvent(const std::string& _eventSort, const std::string& _key01, const std::string& _value01,
                const std::string& _key02, const std::string& _value02);
  void LogEvent(const std::string& _eventSort, const IPXNSDK::EventParams& _eventDic);
  // A map starts ("stage_start") or ends ("stage_time" twice, then "stage_success" or "stage_failure").
  void NotifyGameStart(int _level);
  void NotifyGameStart(const std::string& _level);
  void NotifyGameEnd(int _level, bool _win);
  void NotifyGameEnd(const std::string& _level, bool _win);
  // "ad_button_show" {"ad_position": _pos} when an advert offer is shown; nothing for an empty placement.
  void LogRewardAdBtnShow(const std::string& _pos) { m_sdkInterface->LogRewardAdBtnShow(_pos); }
  void LogTrackingEvent(TrackingEventType _eventType) { m_sdkInterface->LogTrackingEvent(_eventType); }
  // The user agreement and the privacy policy, in the system browser.
  void OpenUserTermURL();
  void OpenPolicyPop();
  void OpenPrivacyURL();
  // The developer's page of other games in the platform store.
  void OpenMoreGame();
  void Review();
  // Replaces pausing the sound while an advert is on screen (called with false as it starts, true as it ends).
  void SetGameFocusListener(std::function<void(bool)> _gameFocusAction);

 protected:
  void OnInstanceCreate() override;
};
