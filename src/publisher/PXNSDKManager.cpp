/*
 * Forwards the game's publisher calls to a single implementation object, created with the
 * singleton and owned by it. Adverts, parameters, events and level notices go through that
 * interface, while the page openers call OrvoUtils directly. The overloads only reshape their
 * arguments: numbers become text and loose key-value pairs become one parameter list, so the
 * checks on them live in the implementation.
 */
#include "publisher/PXNSDKManager.h"

#include "publisher/FirebaseTool.h"
#include "publisher/IAPTool.h"
#include "publisher/OrvoUtils.h"
#include "publisher/PXNSDKVessa.h"

// The forwarding methods use this pointer without a null test, so it has to be set before any of
// them runs.
void PXNSDKManager::OnInstanceCreate() { m_sdkInterface = std::make_unique<Orvo::PXNSDKVessa>(); }

void PXNSDKManager::InitSDK(std::function<void()> _initCallback) {
  // The callback runs inside this call, so it must not count on the two clients started below.
  // They start even when no callback is given.
  m_sdkInterface->InitSDK(std::move(_initCallback));
  IAPTool::Instance().Initialize();
  FirebaseTool::Instance().Initialize();
}

void PXNSDKManager::PlayRewardAd(const std::string& _adPos, std::function<void(bool)> _rewardCallback,
                                 std::function<void()> _playFailedCallback) {
  // Both callbacks are moved on, so this object keeps no hold on them once the call returns.
  m_sdkInterface->PlayRewardAd(_adPos, std::move(_rewardCallback), std::move(_playFailedCallback));
}

void PXNSDKManager::PlayInterstitialAd(const std::string& _adPos, std::function<void()> _callback,
                                       Orvo::OrvoSDKManager::IVType _IvType) {
  m_sdkInterface->PlayInterstitialAd(_adPos, std::move(_callback), _IvType);
}

std::string PXNSDKManager::GetConfigStr(const std::string& _key, const std::string& _default) {
  return m_sdkInterface->GetConfigStr(_key, _default);
}

int PXNSDKManager::GetConfigInt(const std::string& _key, int _default) {
  return m_sdkInterface->GetConfigInt(_key, _default);
}

bool PXNSDKManager::GetConfigBool(const std::string& _key, bool _default) {
  // Only the number 1 is true: 0, 2 and -1 all read as false. The default is turned into 1 or 0 so
  // that it passes through the same comparison.
  return GetConfigInt(_key, _default ? 1 : 0) == 1;
}

// The empty list tells the implementation to send the event without parameters.
void PXNSDKManager::LogEvent(const std::string& _eventSort) { m_sdkInterface->LogEvent(_eventSort, {}); }

void PXNSDKManager::LogEvent(const std::string& _eventSort, const std::string& _key, const std::string& _value) {
  m_sdkInterface->LogEvent(_eventSort, {{_key, _value}});
}

void PXNSDKManager::LogEvent(const std::string& _eventSort, const std::string& _key01, const std::string& _value01,
                             const std::string& _key02, const std::string& _value02) {
  m_sdkInterface->LogEvent(_eventSort, {{_key01, _value01}, {_key02, _value02}});
}

void PXNSDKManager::LogEvent(const std::string& _eventSort, const IPXNSDK::EventParams& _eventDic) {
  m_sdkInterface->LogEvent(_eventSort, _eventDic);
}

// Both forms end in the text overload, so level 12 is reported as "12".
void PXNSDKManager::NotifyGameStart(int _level) { NotifyGameStart(std::to_string(_level)); }
void PXNSDKManager::NotifyGameStart(const std::string& _level) { m_sdkInterface->NotifyGameStart(_level); }

void PXNSDKManager::NotifyGameEnd(int _level, bool _win) { NotifyGameEnd(std::to_string(_level), _win); }
void PXNSDKManager::NotifyGameEnd(const std::string& _level, bool _win) { m_sdkInterface->NotifyGameEnd(_level, _win); }

void PXNSDKManager::OpenUserTermURL() { OrvoUtils::OpenUserPolicy(); }
// Opens the same page as OpenPrivacyURL.
void PXNSDKManager::OpenPolicyPop() { OrvoUtils::OpenPrivacyURL(); }
void PXNSDKManager::OpenPrivacyURL() { OrvoUtils::OpenPrivacyURL(); }
void PXNSDKManager::OpenMoreGame() { OrvoUtils::OpenMoreGames(); }
void PXNSDKManager::Review() { OrvoUtils::OpenSystemReviewPop(); }

void PXNSDKManager::SetGameFocusListener(std::function<void(bool)> _gameFocusAction) {
  m_sdkInterface->SetGameFocusListener(std::move(_gameFocusAction));
}
