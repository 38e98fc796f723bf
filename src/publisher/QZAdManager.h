#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/AdNetwork.h"

// The platform advert manager: the game's side of the ad-mediation service
// installed for this target (on the web the page's advert provider,
// natively the test advert network). It asks that service for adverts and
// passes everything it reports on to the event hub (QZUniversalFunc).
// It lives on the node "AdObject", kept across scene loads.
class QZAdManager : public pm::Component {
 public:
  // "True" once the rewarded advert on screen has granted its reward.
  std::string isReward = "False";

  static QZAdManager& Instance();
  static QZAdManager* Existing();

  // Listens to the service (and, for the test network, puts up the panel that shows its adverts).
  void InitSDK(const std::string& appID, const std::string& appKey);
  void Loadinterstitial();
  bool IsReadyinterstitial() const;
  void Showinterstitial(const std::string& placement);
  void LoadVideo();
  bool IsReadyVideo() const;
  void ShowVideo(const std::string& placement);

 private:
  void OnEvent(pm::AdKind kind, pm::AdEvent event);
  static pm::AdNetwork* Network();
  bool rewardedShowing_ = false;  // a rewarded advert was asked for and has not ended
};
