#pragma once
#include <string>

// What the ad-mediation service reports about an advert on screen, for the revenue events.
struct OrvoAdInfo {
  std::string networkName;       // the network that filled the advert
  std::string adUnitIdentifier;  // the build's advert unit
  double revenue = 0;            // US dollars
};
