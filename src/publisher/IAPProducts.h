#pragma once
#include <string>
#include <vector>

#include "platform/services/Store.h"

// The game's in-app products and their store types.
class IAPProducts {
 public:
  static constexpr const char* NoAds = "com.quillbrook.panmire.global.noad";
  static constexpr const char* NoAdsRock = "com.quillbrook.panmire.global.package";
  static constexpr const char* rock80 = "com.quillbrook.panmire.global.80gems";
  static constexpr const char* rock500 = "com.quillbrook.panmire.global.500gems";
  static constexpr const char* rock1200 = "com.quillbrook.panmire.global.1200gems";
  static constexpr const char* rock2500 = "com.quillbrook.panmire.global.2500gems";
  static constexpr const char* rock6500 = "com.quillbrook.panmire.global.6500gems";

  // Product id -> type, registered with the store at start-up.
  static const std::vector<pm::ProductDefinition>& ProductDic();
};
