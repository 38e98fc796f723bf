#pragma once

// Build settings of the publisher layer.
class StaticOtherConfig {
 public:
  // The advert manager switches the engine log on (or off) with this at start-up.
  static constexpr bool IsDebugLog = true;
};
