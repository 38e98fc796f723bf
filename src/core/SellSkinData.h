#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/JsonReader.h"

// The skin shop's current offer.
class SellSkinData {
 public:
  static constexpr size_t kOffered = 3;

  int64_t timer = 0;                   // Unix time at which the offer expires
  std::vector<std::string> allSkinID;  // offered skins, at most three, in card order

  bool operator==(const SellSkinData&) const = default;

  template <class Self, class V>
  static void Fields(Self& d, V& v) {
    v.Opt("timer", d.timer);
    v.Opt("allSkinID", d.allSkinID, MaxItems{kOffered});
  }
};
