#pragma once
#include "core/JsonReader.h"

// The saved state of one station (or of the avatar): its upgrade level (an
// index into the station's configuration list), whether it is open, and the
// coins paid so far towards the next upgrade.
class MapData {
 public:
  int level = 0;
  bool isUnlock = false;
  int pay = 0;

  bool operator==(const MapData&) const = default;

  template <class Self, class V>
  static void Fields(Self& d, V& v) {
    // A level below 0 would index before the configuration lists.
    v.Core("level", d.level, InRange{0, std::numeric_limits<int32_t>::max()});
    v.Core("isUnlock", d.isUnlock);
    v.Opt("pay", d.pay);
  }
};
