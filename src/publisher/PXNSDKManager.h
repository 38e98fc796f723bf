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
  // A map starts ("stage_start") or ends ("stage_time" twice, then "stage_success" or "stage_failure").
  void NotifyGameStart(int _level);
  void NotifyGameEnd(int _level, bool _win);
  // "ad_button_show" for a rewarded button on screen; nothing for an empty placement.
  void LogRewardAdBtnShow(const std::string& _pos);
  // The user agreement and the privacy policy, in the browser.
  void OpenUserTermURL();
  void OpenPolicyPop();

 protected:
  void OnInstanceCreate() override;
};
