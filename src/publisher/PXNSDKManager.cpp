#include "publisher/PXNSDKManager.h"

#include "publisher/FirebaseTool.h"
#include "publisher/IAPTool.h"
#include "publisher/PXNSDKVessa.h"

void PXNSDKManager::OnInstanceCreate() { m_sdkInterface = std::make_unique<Orvo::PXNSDKVessa>(); }

void PXNSDKManager::InitSDK(std::function<void()> _initCallback) {
  m_sdkInterface->InitSDK(std::move(_initCallback));
  IAPTool::Instance().Initialize();
  FirebaseTool::Instance().Initialize();
}

void PXNSDKManager::PlayRewardAd(const std::string& _adPos, std::function<void(bool)> _rewardCallback,
                                 std::function<void()> _playFailedCallback) {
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
  return GetConfigInt(_key, _default ? 1 : 0) == 1;
}
